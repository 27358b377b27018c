# The ImGui layer is tested in a real SDL window on an X server the test starts (Xvfb).
target_link_libraries(${target} PRIVATE marbleton_imgui)

#pragma once
// One point award waiting to be shown: the label counts from the old total up to TotalPoints.

namespace mb {

class UIText;

class PointEvent {
 public:
  // pointAddTime is the delay from now; it is stored as the absolute moment counting may start.
  PointEvent(int totalPoints, int eventPoints, UIText* pointReciverText, float pointAddTime, float now)
      : TotalPoints(totalPoints),
        EventPoints(eventPoints),
        AddPoints(totalPoints - eventPoints),
        PointReciverText(pointReciverText),
        PointAddTime(now + pointAddTime) {}

  bool PointAdFX = false;
  bool LocalOwner = false;
  int TotalPoints;
  int EventPoints;
  int AddPoints;  // the value on the label
  UIText* PointReciverText;
  float PointAddTime;
};

}  // namespace mb

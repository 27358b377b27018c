/*
 * A function-local static starts ENet on the first call and stops it at exit.
 */
#include "net/EnetLibrary.h"

#include <enet/enet.h>

namespace mb {
namespace {

struct EnetLibrary {
  bool Ok = enet_initialize() == 0;
  // Shutdown is paired only with a start-up that succeeded.
  ~EnetLibrary() {
    if (Ok) enet_deinitialize();
  }
};

}  // namespace

bool EnsureEnetInitialized() {
  // Built once even if threads race here; a failed start is remembered, not retried.
  static EnetLibrary library;
  return library.Ok;
}

}  // namespace mb

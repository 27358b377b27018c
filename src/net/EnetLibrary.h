#pragma once
// ENet wants one global initialisation before any host exists.

namespace mb {

// Initialises ENet on first use and shuts it down at program exit; false if it failed.
bool EnsureEnetInitialized();

}  // namespace mb

#pragma once
// The hashed identifiers of the devices the advertising and consent clients treat as test
// devices. A setting (assets/config/AdsConfig.json, "testDevices"), shipped empty.
#include <string>
#include <vector>

namespace AdsSystem {

class TestDevices {
 public:
  static std::vector<std::string> GetTestDevices();
};

}  // namespace AdsSystem

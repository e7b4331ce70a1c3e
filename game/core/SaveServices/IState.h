#pragma once
// The marker of every saved record; the save document refers to records through it.
namespace Tallowmere::SaveServices {

class IState {
 public:
  virtual ~IState() = default;

 protected:
  IState() = default;
  IState(const IState&) = default;
  IState& operator=(const IState&) = default;
};

}  // namespace Tallowmere::SaveServices

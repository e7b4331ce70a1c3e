#pragma once
// Names the object template a singleton's object is made from. A type opts in with
//   static constexpr Utilities::TemplateAttribute kTemplate{"Name"};  (or {} for its own name)
#include <string_view>

namespace Utilities {

class TemplateAttribute {
 public:
  constexpr TemplateAttribute() = default;
  constexpr explicit TemplateAttribute(std::string_view name) : _name(name) {}
  constexpr std::string_view Name() const { return _name; }

 private:
  std::string_view _name;
};

template <class T>
concept HasTemplate = requires {
  { T::kTemplate.Name() } -> std::convertible_to<std::string_view>;
};

}  // namespace Utilities

/*
 * Turns keys into text and writes it to labels. A label's Init picks its source, subscribes to
 * that source's language changes, builds the text and sets it; the subscription calls Init again,
 * so first display and refresh share one path. The list tool follows the same pattern with
 * Localize, through the shared manager.
 */
#include "game/localization/TLocalizeMe.h"

#include <algorithm>
#include <cctype>

namespace TTools {

// Built on first use, so a registration made during another file's static initialization finds the
// map ready.
std::map<std::string, std::function<std::string()>>& TLocalizeMe::Substitute::SpecialResults() {
  static std::map<std::string, std::function<std::string()>> results;
  return results;
}

void TLocalizeMe::Substitute::RegisterSpecial(const std::string& match,
                                              std::function<std::string()> funcReplace) {
  auto& map = SpecialResults();
  if (!funcReplace)
    map.erase(match);
  else
    map[match] = std::move(funcReplace);
}

// With code "{n}" and replacement "Bo", the input "Hi {n}, {n}!" becomes "Hi Bo, Bo!". The search
// moves on through the input and not the output, so a replacement that contains the placeholder is
// not expanded again.
std::string TLocalizeMe::Substitute::Apply(TTextSource* textSource,
                                           const std::string& input) const {
  // An empty code must stop here: it would match at every position without moving forward, and the
  // loop below would not end.
  if (std::all_of(code.begin(), code.end(), [](unsigned char c) { return std::isspace(c) != 0; }))
    return input;
  std::string replacement;
  const auto& special = SpecialResults();
  // A special result hides a text key of the same name.
  if (auto it = special.find(result); it != special.end())
    replacement = it->second();
  else
    replacement =
        (textSource ? *textSource : TLocalizationManager::Instance()).GetLocalText(result);
  std::string out;
  size_t from = 0;
  for (size_t at = input.find(code); at != std::string::npos; at = input.find(code, from)) {
    out.append(input, from, at - from).append(replacement);
    from = at + code.size();
  }
  return out.append(input, from, std::string::npos);
}

TTextSource& TLocalizeMe::Source() {
  if (TTextSource* s = textSource.Get()) return *s;
  return TLocalizationManager::Instance();
}

void TLocalizeMe::Init() {
  TTextSource& source = Source();
  Follow(source);
  if (!substitutes.empty()) {
    std::string text = code;
    // Each substitute works on the previous one's output, so a later one can fill placeholders
    // that an earlier text brought in.
    for (const Substitute& s : substitutes) text = s.Apply(textSource.Get(), text);
    SetLocalizedText(text);
  } else {
    SetLocalizedText(source.GetLocalText(code));
  }
}

void TLocalizeMe::Follow(TTextSource& source) {
  // Init also runs from the subscription's own callback; returning here keeps an active
  // subscription from being replaced during that call.
  if (followed_.Get() == &source && subscription_.IsActive()) return;
  followed_ = &source;
  subscription_ = engine::ScopedSubscription(source.LanguageChanged, *this, [this] { Init(); });
}

void TLocalizeMe::Start() {
  Init();
}

void TLocalizeMe::SetLocalizedText(const std::string& text) {
  // The components are looked up once, at the first text set; one added to the object later is not
  // noticed. RichText wins when both are present.
  if (!testedForTextComponent_) {
    testedForTextComponent_ = true;
    localizedText_ = GetComponent<engine::ui::Text>();
    localizedTextPro_ = GetComponent<engine::ui::RichText>();
    isTextPro_ = static_cast<bool>(localizedTextPro_);
    hasTextComponent_ = isTextPro_ || static_cast<bool>(localizedText_);
  }
  if (auto* pro = localizedTextPro_.Get())
    pro->SetText(text);
  else if (auto* plain = localizedText_.Get())
    plain->SetText(text);
}

void LocalizedText::Localize() {
  if (auto* t = text.Get()) t->SetText(TLocalizationManager::Instance().GetLocalText(key));
}

void LocalizedTextMP::Localize() {
  if (auto* t = text.Get()) t->SetText(TLocalizationManager::Instance().GetLocalText(key));
}

void GUILocalizationTool::Localize() {
  for (auto& t : localizedTexts) t.Localize();
  for (auto& t : localizedTextMPs) t.Localize();
}

void GUILocalizationTool::Start() {
  Localize();
  // A language change walks both lists again, so entries added after Start are set then.
  subscription_ = engine::ScopedSubscription(TLocalizationManager::Instance().LanguageChanged,
                                             *this, [this] { Localize(); });
}

}  // namespace TTools

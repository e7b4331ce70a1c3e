#pragma once
// Labels that localize themselves. TLocalizeMe sets the label of its own object from a key, or
// from a template with placeholders replaced by the texts of other keys; GUILocalizationTool
// sets a list of labels. Both run when first activated and again whenever their text source
// changes language, so a label on screen never keeps the old language.
#include <functional>
#include <map>
#include <string>
#include <vector>
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/localization/TLocalizationManager.h"

namespace TTools {

class TLocalizeMe : public engine::Component {
 public:
  struct Substitute {
    std::string code;    // the placeholder inside the template
    std::string result;  // a text key, or the name of a special result
    // Special results by name; nothing is registered by default.
    static std::map<std::string, std::function<std::string()>>& SpecialResults();
    // Adds or replaces `match`; an empty function removes it.
    static void RegisterSpecial(const std::string& match, std::function<std::string()> funcReplace);
    std::string Apply(TTextSource* textSource, const std::string& input) const;
  };

  engine::Handle<TTextSource> textSource;  // absent: the shared TLocalizationManager
  std::string code;
  std::vector<Substitute> substitutes;

  void Init();
  void Start() override;

  bool hasTextComponent() const { return hasTextComponent_; }
  bool isTextPro() const { return isTextPro_; }

 private:
  TTextSource& Source();
  void SetLocalizedText(const std::string& text);
  void Follow(TTextSource& source);
  bool testedForTextComponent_ = false;
  bool hasTextComponent_ = false;
  bool isTextPro_ = false;
  engine::Handle<engine::ui::Text> localizedText_;
  engine::Handle<engine::ui::RichText> localizedTextPro_;
  engine::Handle<TTextSource> followed_;
  engine::ScopedSubscription subscription_;  // to followed_'s language changes
};

struct Localized {
  std::string key;
  virtual ~Localized() = default;
  virtual void Localize() = 0;
};

struct LocalizedText : Localized {
  engine::Handle<engine::ui::Text> text;
  LocalizedText(std::string k, engine::ui::Text* t) : text(t) { key = std::move(k); }
  void Localize() override;
};

struct LocalizedTextMP : Localized {
  engine::Handle<engine::ui::RichText> text;
  LocalizedTextMP(std::string k, engine::ui::RichText* t) : text(t) { key = std::move(k); }
  void Localize() override;
};

class GUILocalizationTool : public engine::Component {
 public:
  std::vector<LocalizedText> localizedTexts;
  std::vector<LocalizedTextMP> localizedTextMPs;
  void Localize();
  void Start() override;

 private:
  engine::ScopedSubscription subscription_;
};

}  // namespace TTools

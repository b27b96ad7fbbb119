// A one-line text entry: a tap gives it keyboard focus, typed text (the input state's text events) is
// appended, backspace removes the last character, return or a tap elsewhere ends the edit. Integer fields
// take digits only and drop everything else; the character limit (0: none) counts characters, not bytes.
// The text shows in the child Text named by textComponent, the placeholder child while the text is empty.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/base/Event.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRef.h"

class InputField : public Selectable {
 public:
  enum class ContentType { Standard, IntegerNumber };

  ContentType contentType = ContentType::Standard;
  // Raised with the text after every change.
  Event<const std::string&> onValueChanged;
  // Raised with the text when an edit ends (return, a tap elsewhere, DeactivateInputField); not when the
  // field is hidden or destroyed mid-edit.
  Event<const std::string&> onEndEdit;

  const std::string& text() const { return value; }
  // Sets the text as typing would leave it: filtered by the content type, cut at the limit.
  void SetText(const std::string& text);
  void SetTextWithoutNotify(const std::string& text);
  int characterLimit() const { return limit; }
  void SetCharacterLimit(int maxCharacters);

  bool isFocused() const { return focused; }
  void ActivateInputField();
  void DeactivateInputField();
  // Typed text: appended as far as the content type and the limit allow.
  void AppendText(const std::string& utf8);
  // Removes the last character.
  void Backspace();

  Text* textComponent() const { return textView.Get(); }
  Text* placeholder() const { return placeholderView.Get(); }
  void SetTextComponent(Text* text);
  void SetPlaceholder(Text* text);
  bool TakesFocus() const override { return true; }

  // Fields: text, characterLimit, contentType ("standard", "integerNumber"), textComponent and placeholder
  // (node paths below the field; default "Text" and "Placeholder"), and the transition fields.
  void ReadFields(const Fields& fields) override;

 protected:
  void Awake() override;
  void OnDisable() override;
  void OnSelect() override { ActivateInputField(); }
  void OnDeselect() override { DeactivateInputField(); }
  bool OnKeyboard(const InputState& input) override;

 private:
  // The characters of `utf8` this field accepts, at most `room` of them.
  std::string Filter(const std::string& utf8, size_t room) const;
  void Change(std::string next, bool notify);
  void EndEdit(bool notify);
  void ShowText();

  std::string value;
  int limit = 0;
  bool focused = false;
  std::string textPath = "Text", placeholderPath = "Placeholder";
  UiRef<Text> textView, placeholderView;
};

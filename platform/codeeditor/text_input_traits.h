/*
 * Declares the keyboard settings of a text input as enums and gathers them into one value type
 * that can be compared as a whole.
 */
#pragma once

namespace codeeditor {

// The keyboard's helpers for a text input; the simulated keyboard only keeps them.
enum class TextAutocorrectionType { defaultType, no, yes };
enum class TextAutocapitalizationType { none, words, sentences, allCharacters };
enum class TextSmartQuotesType { defaultType, no, yes };
enum class TextSmartDashesType { defaultType, no, yes };
enum class TextSmartInsertDeleteType { defaultType, no, yes };
enum class TextSpellCheckingType { defaultType, no, yes };

struct TextInputTraits {
  TextAutocorrectionType autocorrectionType = TextAutocorrectionType::defaultType;
  // Autocapitalization has no default case and starts at sentences; every other trait starts at
  // its enum's defaultType.
  TextAutocapitalizationType autocapitalizationType = TextAutocapitalizationType::sentences;
  TextSmartQuotesType smartQuotesType = TextSmartQuotesType::defaultType;
  TextSmartDashesType smartDashesType = TextSmartDashesType::defaultType;
  TextSmartInsertDeleteType smartInsertDeleteType = TextSmartInsertDeleteType::defaultType;
  TextSpellCheckingType spellCheckingType = TextSpellCheckingType::defaultType;
  // The defaulted equality compares all six fields, so a field added later is compared too.
  bool operator==(const TextInputTraits&) const = default;
};

}  // namespace codeeditor

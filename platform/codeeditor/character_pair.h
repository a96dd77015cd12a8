#pragma once

#include <string>

namespace codeeditor {

// Two texts typed together: typing the leading one inserts the trailing one
// after the insertion point.
class CharacterPair {
 public:
  virtual ~CharacterPair() = default;
  virtual std::string leading() const = 0;
  virtual std::string trailing() const = 0;
};

// What delete backward does right after a pair's leading component.
enum class CharacterPairTrailingComponentDeletionMode {
  disabled,
  // The trailing component goes too when it immediately follows.
  immediatelyFollowingLeadingComponent,
};

}  // namespace codeeditor

#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace foundation {

// How a child list knows its children: a pointer by what it points to, a
// plain value (a tag) by itself.
template <typename Child>
struct ChildKey {
  using Type = Child;
  static Type of(const Child& child) { return child; }
};
template <typename T>
struct ChildKey<std::shared_ptr<T>> {
  using Type = const T*;
  static Type of(const std::shared_ptr<T>& child) { return child.get(); }
};

// The ordered children of one node of a tree, each at most once. Appending a
// child and removing any one cost amortized constant time, so a list of n
// children reordered, moved away or emptied one child at a time costs O(n),
// not O(n^2): a removed child leaves a hole (released at once), and the holes
// are closed when they outnumber the children or when the list is read whole.
template <typename Child>
class ChildList {
 public:
  using Key = typename ChildKey<Child>::Type;

  std::size_t size() const { return positions_.size(); }
  bool empty() const { return positions_.empty(); }
  bool contains(const Key& key) const { return positions_.contains(key); }

  // The children in order.
  const std::vector<Child>& items() const {
    close();
    return slots_;
  }
  auto begin() const { return items().begin(); }
  auto end() const { return items().end(); }

  // Appends `child`; one that is in the list already moves to the end.
  void push_back(Child child) {
    Key key = ChildKey<Child>::of(child);
    erase(key);
    positions_.emplace(key, slots_.size());
    slots_.push_back(std::move(child));
    holes_.push_back(false);
  }
  // Puts `child` at `index` among the other children (last when `index` is
  // past them); one that is in the list already moves. Costs O(n) unless last.
  void insert(std::size_t index, Child child) {
    erase(ChildKey<Child>::of(child));
    if (index >= size()) {
      push_back(std::move(child));
      return;
    }
    close();
    positions_.emplace(ChildKey<Child>::of(child), index);
    slots_.insert(slots_.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
    holes_.insert(holes_.begin() + static_cast<std::ptrdiff_t>(index), false);
    for (std::size_t at = index + 1; at < slots_.size(); ++at) positions_[ChildKey<Child>::of(slots_[at])] = at;
  }
  // Removes the child known by `key`; false when it is not in the list.
  bool erase(const Key& key) {
    auto found = positions_.find(key);
    if (found == positions_.end()) return false;
    std::size_t at = found->second;
    positions_.erase(found);
    slots_[at] = Child{};
    holes_[at] = true;
    if (++holeCount_ > positions_.size()) close();
    return true;
  }
  void clear() {
    slots_.clear();
    holes_.clear();
    positions_.clear();
    holeCount_ = 0;
  }
  // Hands the children over in order and leaves the list empty.
  std::vector<Child> take() {
    close();
    std::vector<Child> children = std::move(slots_);
    clear();
    return children;
  }

 private:
  // Moves the children over the holes; their order stays.
  void close() const {
    if (holeCount_ == 0) return;
    std::size_t to = 0;
    for (std::size_t from = 0; from < slots_.size(); ++from) {
      if (holes_[from]) continue;
      if (to != from) {
        slots_[to] = std::move(slots_[from]);
        positions_[ChildKey<Child>::of(slots_[to])] = to;
      }
      ++to;
    }
    slots_.erase(slots_.begin() + static_cast<std::ptrdiff_t>(to), slots_.end());
    holes_.assign(to, false);
    holeCount_ = 0;
  }

  // Reading the list whole closes its holes, which changes no child's place.
  mutable std::vector<Child> slots_;
  mutable std::vector<bool> holes_;
  mutable std::unordered_map<Key, std::size_t> positions_;
  mutable std::size_t holeCount_ = 0;
};

}  // namespace foundation

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace codeeditor {

// A sequence of chunks in a balanced tree (a treap keyed by position) whose
// nodes keep the sum of their subtree's summaries. Finding the chunk at a
// position and replacing a few chunks take a logarithmic number of steps, so
// an edit touches only the chunks it changes, never the whole sequence.
//
// Chunk: `Summary summary() const`, computed once per stored chunk.
// Summary: default-constructible (the empty sum) and `a + b`.
template <typename Chunk>
class ChunkTree {
 public:
  using Summary = decltype(std::declval<const Chunk&>().summary());

  ChunkTree() = default;
  explicit ChunkTree(std::vector<Chunk> chunks) { splice(0, 0, std::move(chunks)); }
  ChunkTree(ChunkTree&&) noexcept = default;
  ChunkTree& operator=(ChunkTree&&) noexcept = default;

  std::size_t size() const { return countOf(root_.get()); }
  Summary summary() const { return root_ ? root_->total : Summary{}; }

  // The first chunk i for which `passes(sum of chunks 0..i)` holds, with the
  // sum of the chunks before it. `passes` must be monotone over the prefix
  // sums; when it holds for none, the index is size().
  template <typename Passes>
  std::pair<std::size_t, Summary> find(Passes passes) const {
    std::size_t base = 0;
    Summary before{};
    for (const Node* node = root_.get(); node;) {
      Summary left = before + totalOf(node->left.get());
      if (passes(left) && node->left) {
        node = node->left.get();
        continue;
      }
      Summary through = left + node->own;
      std::size_t index = base + countOf(node->left.get());
      if (passes(through)) return {index, left};
      before = through;
      base = index + 1;
      node = node->right.get();
    }
    return {base, before};
  }

  const Chunk& at(std::size_t index) const {
    const Node* node = root_.get();
    for (;;) {
      std::size_t left = countOf(node->left.get());
      if (index < left) {
        node = node->left.get();
      } else if (index == left) {
        return node->chunk;
      } else {
        index -= left + 1;
        node = node->right.get();
      }
    }
  }

  // Replaces chunks [first, last) by `replacement`.
  void splice(std::size_t first, std::size_t last, std::vector<Chunk> replacement) {
    auto [before, rest] = split(std::move(root_), first);
    auto [removed, after] = split(std::move(rest), last - first);
    removed.reset();
    Link middle;
    for (auto& chunk : replacement) middle = merge(std::move(middle), makeNode(std::move(chunk)));
    root_ = merge(merge(std::move(before), std::move(middle)), std::move(after));
  }

  // Visits chunks from `first` on, in order, while `visit(const Chunk&)` returns true.
  template <typename Visit>
  void forEachFrom(std::size_t first, Visit visit) const {
    visitFrom(root_.get(), first, visit);
  }

 private:
  struct Node {
    Chunk chunk;
    Summary own;
    Summary total;
    std::size_t count = 1;
    std::uint32_t priority = 0;
    std::unique_ptr<Node> left;
    std::unique_ptr<Node> right;
  };
  using Link = std::unique_ptr<Node>;

  static std::size_t countOf(const Node* node) { return node ? node->count : 0; }
  static Summary totalOf(const Node* node) { return node ? node->total : Summary{}; }
  static void pull(Node& node) {
    node.total = totalOf(node.left.get()) + node.own + totalOf(node.right.get());
    node.count = countOf(node.left.get()) + 1 + countOf(node.right.get());
  }

  Link makeNode(Chunk chunk) {
    auto node = std::make_unique<Node>();
    node->own = chunk.summary();
    node->total = node->own;
    node->chunk = std::move(chunk);
    node->priority = static_cast<std::uint32_t>(random_());
    return node;
  }

  // The first `count` chunks, and the rest.
  static std::pair<Link, Link> split(Link node, std::size_t count) {
    if (!node) return {};
    std::size_t left = countOf(node->left.get());
    if (count <= left) {
      auto [a, b] = split(std::move(node->left), count);
      node->left = std::move(b);
      pull(*node);
      return {std::move(a), std::move(node)};
    }
    auto [a, b] = split(std::move(node->right), count - left - 1);
    node->right = std::move(a);
    pull(*node);
    return {std::move(node), std::move(b)};
  }

  static Link merge(Link a, Link b) {
    if (!a) return b;
    if (!b) return a;
    if (a->priority > b->priority) {
      a->right = merge(std::move(a->right), std::move(b));
      pull(*a);
      return a;
    }
    b->left = merge(std::move(a), std::move(b->left));
    pull(*b);
    return b;
  }

  template <typename Visit>
  static bool visitFrom(const Node* node, std::size_t first, Visit& visit) {
    if (!node) return true;
    std::size_t left = countOf(node->left.get());
    if (first < left && !visitFrom(node->left.get(), first, visit)) return false;
    if (first <= left && !visit(node->chunk)) return false;
    return visitFrom(node->right.get(), first > left ? first - left - 1 : 0, visit);
  }

  Link root_;
  std::minstd_rand random_{0x5eed};
};

}  // namespace codeeditor

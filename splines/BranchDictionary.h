#pragma once
// Map from branch key to branch with a stable iteration order: keys iterate in the order they
// were added, except that a key added after a removal takes the slot of the most recently removed
// key (removed slots form a stack). Every walk over all branches uses this order, so it decides
// the order of sampling, of the text file and of the persisted mirror.
// Branches are heap-allocated: a Branch* stays valid while its key is in the map.
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "splines/Branch.h"

namespace Tarnwick {

class BranchDictionary {
 public:
  BranchDictionary() = default;
  BranchDictionary(const BranchDictionary&) = delete;
  BranchDictionary& operator=(const BranchDictionary&) = delete;
  BranchDictionary(BranchDictionary&&) = default;
  BranchDictionary& operator=(BranchDictionary&&) = default;

  int Count() const { return count_; }
  bool empty() const { return count_ == 0; }
  bool ContainsKey(int key) const { return index_.count(key) != 0; }
  Branch* Find(int key);
  const Branch* Find(int key) const;
  // The branch under `key`; throws std::out_of_range when absent.
  Branch& at(int key);
  const Branch& at(int key) const;

  // Adds under `key`; returns the stored branch, or nullptr (and changes nothing) when the key is
  // already present.
  Branch* Add(int key, Branch branch) {
    return Add(key, std::make_unique<Branch>(std::move(branch)));
  }
  Branch* Add(int key, std::unique_ptr<Branch> branch);
  bool Remove(int key);
  // Removes and hands over the branch (nullptr when absent).
  std::unique_ptr<Branch> Extract(int key);
  void Clear();

  std::vector<int> Keys() const;
  // Largest key; only meaningful when not empty.
  int MaxKey() const;
  int FirstKey() const;  // in iteration order; only meaningful when not empty
  int LastKey() const;

  class iterator {
   public:
    iterator(const BranchDictionary* d, std::size_t i) : d_(d), i_(i) { Skip(); }
    std::pair<int, Branch&> operator*() const {
      return {d_->slots_[i_].key, *d_->slots_[i_].branch};
    }
    iterator& operator++() {
      ++i_;
      Skip();
      return *this;
    }
    bool operator!=(const iterator& o) const { return i_ != o.i_; }
    bool operator==(const iterator& o) const { return i_ == o.i_; }

   private:
    void Skip() {
      while (i_ < d_->slots_.size() && !d_->slots_[i_].branch) ++i_;
    }
    const BranchDictionary* d_;
    std::size_t i_;
  };
  iterator begin() const { return {this, 0}; }
  iterator end() const { return {this, slots_.size()}; }

 private:
  struct Slot {
    int key = 0;
    std::unique_ptr<Branch> branch;  // null while the slot is free
    int nextFree = -1;
  };
  std::vector<Slot> slots_;
  std::unordered_map<int, int> index_;  // key -> slot
  int freeHead_ = -1;
  int count_ = 0;
};

}  // namespace Tarnwick

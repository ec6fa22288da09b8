/*
 * Stores branches in a slot array with a hash index from key to slot. Removing a branch empties
 * its slot and pushes it on a free list threaded through nextFree; adding pops that list before
 * growing the array. Walks go through the slots in order and skip empty ones, so index, free list
 * and count must change together.
 */
#include "splines/BranchDictionary.h"

#include <stdexcept>
#include <string>

namespace Tarnwick {

Branch* BranchDictionary::Find(int key) {
  auto it = index_.find(key);
  return it == index_.end() ? nullptr : slots_[it->second].branch.get();
}

const Branch* BranchDictionary::Find(int key) const {
  auto it = index_.find(key);
  return it == index_.end() ? nullptr : slots_[it->second].branch.get();
}

Branch& BranchDictionary::at(int key) {
  Branch* b = Find(key);
  if (!b) throw std::out_of_range("branch key " + std::to_string(key) + " not in the spline");
  return *b;
}

const Branch& BranchDictionary::at(int key) const {
  const Branch* b = Find(key);
  if (!b) throw std::out_of_range("branch key " + std::to_string(key) + " not in the spline");
  return *b;
}

Branch* BranchDictionary::Add(int key, std::unique_ptr<Branch> branch) {
  if (!branch || ContainsKey(key)) return nullptr;
  int slot;
  // Example: add 1, 2, 3, then remove 1 and 2. Adding 9 takes the slot of 2, so keys iterate as 9,
  // 3; the next key added goes before 9.
  if (freeHead_ >= 0) {
    slot = freeHead_;
    freeHead_ = slots_[slot].nextFree;
  } else {
    slot = static_cast<int>(slots_.size());
    slots_.emplace_back();
  }
  slots_[slot].key = key;
  slots_[slot].branch = std::move(branch);
  slots_[slot].nextFree = -1;
  index_[key] = slot;
  ++count_;
  return slots_[slot].branch.get();
}

std::unique_ptr<Branch> BranchDictionary::Extract(int key) {
  auto it = index_.find(key);
  if (it == index_.end()) return nullptr;
  int slot = it->second;
  index_.erase(it);
  // The moved-from pointer is null, which is what marks the slot as free for the walks.
  std::unique_ptr<Branch> out = std::move(slots_[slot].branch);
  slots_[slot].nextFree = freeHead_;
  freeHead_ = slot;
  --count_;
  return out;
}

bool BranchDictionary::Remove(int key) { return Extract(key) != nullptr; }

void BranchDictionary::Clear() {
  slots_.clear();
  index_.clear();
  freeHead_ = -1;
  count_ = 0;
}

std::vector<int> BranchDictionary::Keys() const {
  std::vector<int> keys;
  keys.reserve(static_cast<std::size_t>(count_));
  for (const Slot& s : slots_)
    if (s.branch) keys.push_back(s.key);
  return keys;
}

int BranchDictionary::MaxKey() const {
  // The flag lets negative keys win: starting from 0 alone, keys -5 and -2 would give 0.
  bool any = false;
  int best = 0;
  for (const Slot& s : slots_)
    if (s.branch && (!any || s.key > best)) {
      best = s.key;
      any = true;
    }
  return best;
}

int BranchDictionary::FirstKey() const {
  for (const Slot& s : slots_)
    if (s.branch) return s.key;
  return 0;
}

int BranchDictionary::LastKey() const {
  for (auto it = slots_.rbegin(); it != slots_.rend(); ++it)
    if (it->branch) return it->key;
  return 0;
}

}  // namespace Tarnwick

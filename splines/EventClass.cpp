#include "splines/EventClass.h"

#include <cctype>
#include <charconv>

namespace Tarnwick {

int EventClass::ReadKey(const std::string& text) {
  // Surrounding blanks and a leading '+' are allowed, as in a number typed into a field.
  std::size_t b = 0, e = text.size();
  while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
  if (b < e && text[b] == '+') ++b;
  int value = 0;
  auto [end, error] = std::from_chars(text.data() + b, text.data() + e, value);
  if (b == e || error != std::errc() || end != text.data() + e) return 0;
  return value;
}

void EventClass::EventsBranchTriggering(Follower& follower, int branchKey,
                                        Branch_Fork branch_Fork) {
  const std::string key = std::to_string(branchKey);
  // Index loops: a handler may add events or entries; the new ones are looked at too.
  for (std::size_t i = 0; i < follower.Events.size(); ++i)
    for (std::size_t j = 0; j < follower.Events[i].EventBranches.size(); ++j) {
      const EventBranch& entry = follower.Events[i].EventBranches[j];
      if (entry.BranchKey == key &&
          (entry.Branch_Fork == Branch_Fork::Both || entry.Branch_Fork == branch_Fork))
        follower.Events[i].CustomEvent.Invoke();
    }
}

void EventClass::ForgetBranch(Follower& follower, int deletedKey) {
  for (BendaraEvent& event : follower.Events)
    for (auto it = event.EventBranches.rbegin(); it != event.EventBranches.rend(); ++it)
      if (ReadKey(it->BranchKey) == deletedKey) *it = EventBranch{Branch_Fork::Both, ""};
}

}  // namespace Tarnwick

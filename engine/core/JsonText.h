#pragma once
// JSON text to a value without throwing: syntax errors and numbers out of range ("1e999") come
// back as a FileError placed at their line and column. Every JSON reader parses through here.
// Depends on: nlohmann-json, FileError.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/FileError.h"

namespace engine {

namespace detail {
// The library's own tree builder, keeping the first error instead of throwing it.
template <class J> struct JsonTreeBuilder : nlohmann::detail::json_sax_dom_parser<J> {
  explicit JsonTreeBuilder(J& root) : nlohmann::detail::json_sax_dom_parser<J>(root, false) {}
  template <class Exception>
  bool parse_error(std::size_t position, const std::string& /*lastToken*/, const Exception& ex) {
    offset = position;
    what = ex.what();
    return false;
  }
  std::size_t offset = 0;
  std::string what;
};
}  // namespace detail

// The value of `text`, or a discarded value with `error` filled (its file left to the caller).
template <class J> J ParseJsonText(std::string_view text, FileError& error) {
  J root;
  detail::JsonTreeBuilder<J> builder(root);
  bool ok = false;
  try {
    ok = J::sax_parse(text.begin(), text.end(), &builder);
  } catch (const std::exception& e) {  // the builder does not throw; keep the promise anyway
    builder.what = e.what();
  }
  if (ok) return root;
  // "[json.exception.parse_error.101] parse error at line 1, column 5: syntax error ..." ->
  // "syntax error ...": the place is given on its own.
  std::string message = builder.what;
  if (auto p = message.find("] "); p != std::string::npos) message.erase(0, p + 2);
  if (message.rfind("parse error", 0) == 0)
    if (auto p = message.find(": "); p != std::string::npos) message.erase(0, p + 2);
  error.place = TextPlace(text, builder.offset > 0 ? builder.offset - 1 : 0);
  error.message = message.empty() ? "not valid JSON" : message;
  return J(J::value_t::discarded);
}

}  // namespace engine

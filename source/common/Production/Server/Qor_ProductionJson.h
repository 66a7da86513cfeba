#pragma once

#include <string>

// JSON string content (RFC 8259) for the production log and for server texts in log
// lines: quotes, backslashes and control characters escaped; bytes that are not UTF-8
// read as Latin-1, so the result is always valid UTF-8.
std::string Qor_ProductionJsonEscaped(const std::string& text);

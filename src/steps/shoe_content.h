#pragma once
// The load errors of a step whose shoe lacks what the step works on: they name the template the
// running level made the shoe from and the shoe's field.
#include <string>

namespace shoe_content {

// The running level's shoe template, or a description of it when there is none.
std::string ShoeTemplatePath();
[[noreturn]] void Fail(const std::string& shoeTemplate, const char* field, const std::string& message);

}  // namespace shoe_content

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace tagwright {

// One HTML element as the typing help knows it: of HTML 4.01 and of the living standard,
// obsolete ones included, since hand-written pages still carry them.
struct HtmlElement {
    std::string_view name;       // in lower case
    bool isVoid;                 // has no end tag (BR, IMG, ...)
    std::string_view attributes; // its own attributes, lower case, one space between
};

// Every element, in alphabetical order.
std::span<const HtmlElement> htmlElements();
// The element of that name in any case; nullptr when it is none of them.
const HtmlElement *findHtmlElement(std::string_view name);
// True for an element known to have no end tag; an unknown name is taken to have one.
bool isVoidElement(std::string_view name);
// The attributes an element takes, its own and the global ones, in alphabetical order,
// without repeats; only the global ones for an unknown name.
std::vector<std::string_view> attributesOf(std::string_view element);
// The named character references of HTML 4.01 and "apos", without "&" and ";", in
// alphabetical order (upper case before lower, as "Aacute" before "aacute").
std::span<const std::string_view> htmlEntities();

} // namespace tagwright

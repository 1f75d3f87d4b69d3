// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/html_elements.h"

#include "core/html_names.h"

#include <algorithm>
#include <array>

namespace tagwright {

namespace {

// Kept as one table, so that a new element or attribute is one edit: the attributes as the
// two standards give them, the presentational ones of HTML 4.01 included.
constexpr HtmlElement kElements[] = {
    {"a", false,
     "accesskey charset coords download href hreflang name ping referrerpolicy rel rev shape "
     "target type"},
    {"abbr", false, ""},
    {"acronym", false, ""},
    {"address", false, ""},
    {"applet", false, "align alt archive code codebase height hspace name object vspace width"},
    {"area", true,
     "accesskey alt coords download href hreflang nohref ping referrerpolicy rel shape target"},
    {"article", false, ""},
    {"aside", false, ""},
    {"audio", false, "autoplay controls crossorigin loop muted preload src"},
    {"b", false, ""},
    {"base", true, "href target"},
    {"basefont", true, "color face size"},
    {"bdi", false, ""},
    {"bdo", false, ""},
    {"big", false, ""},
    {"blink", false, ""},
    {"blockquote", false, "cite"},
    {"body", false,
     "alink background bgcolor link onafterprint onbeforeprint onbeforeunload onhashchange "
     "onload onmessage onoffline ononline onpagehide onpageshow onpopstate onresize "
     "onstorage onunload text vlink"},
    {"br", true, "clear"},
    {"button", false,
     "disabled form formaction formenctype formmethod formnovalidate formtarget name "
     "popovertarget popovertargetaction type value"},
    {"canvas", false, "height width"},
    {"caption", false, "align"},
    {"center", false, ""},
    {"cite", false, ""},
    {"code", false, ""},
    {"col", true, "align char charoff span valign width"},
    {"colgroup", false, "align char charoff span valign width"},
    {"data", false, "value"},
    {"datalist", false, ""},
    {"dd", false, ""},
    {"del", false, "cite datetime"},
    {"details", false, "name open"},
    {"dfn", false, ""},
    {"dialog", false, "open"},
    {"dir", false, "compact"},
    {"div", false, "align"},
    {"dl", false, "compact"},
    {"dt", false, ""},
    {"em", false, ""},
    {"embed", true, "height src type width"},
    {"fieldset", false, "disabled form name"},
    {"figcaption", false, ""},
    {"figure", false, ""},
    {"font", false, "color face size"},
    {"footer", false, ""},
    {"form", false,
     "accept accept-charset action autocomplete enctype method name novalidate target"},
    {"frame", true, "frameborder longdesc marginheight marginwidth name noresize scrolling src"},
    {"frameset", false, "cols onload onunload rows"},
    {"h1", false, "align"},
    {"h2", false, "align"},
    {"h3", false, "align"},
    {"h4", false, "align"},
    {"h5", false, "align"},
    {"h6", false, "align"},
    {"head", false, "profile"},
    {"header", false, ""},
    {"hgroup", false, ""},
    {"hr", true, "align noshade size width"},
    {"html", false, "manifest version xmlns"},
    {"i", false, ""},
    {"iframe", false,
     "align allow allowfullscreen frameborder height loading longdesc marginheight "
     "marginwidth name referrerpolicy sandbox scrolling src srcdoc width"},
    {"img", true,
     "align alt border crossorigin decoding fetchpriority height hspace ismap loading "
     "longdesc lowsrc referrerpolicy sizes src srcset usemap vspace width"},
    {"input", true,
     "accept align alt autocomplete checked dirname disabled form formaction formenctype "
     "formmethod formnovalidate formtarget height ismap list max maxlength min minlength "
     "multiple name pattern placeholder popovertarget popovertargetaction readonly required "
     "size src step type usemap value width"},
    {"ins", false, "cite datetime"},
    {"isindex", true, "prompt"},
    {"kbd", false, ""},
    {"label", false, "for form"},
    {"legend", false, "align"},
    {"li", false, "type value"},
    {"link", true,
     "as blocking charset color crossorigin disabled fetchpriority href hreflang "
     "imagesizes imagesrcset integrity media referrerpolicy rel rev sizes target type"},
    {"main", false, ""},
    {"map", false, "name"},
    {"mark", false, ""},
    {"marquee", false,
     "behavior bgcolor direction height hspace loop scrollamount scrolldelay truespeed "
     "vspace width"},
    {"menu", false, "compact"},
    {"meta", true, "charset content http-equiv media name scheme"},
    {"meter", false, "high low max min optimum value"},
    {"nav", false, ""},
    {"noframes", false, ""},
    {"noscript", false, ""},
    {"object", false,
     "align archive border classid codebase codetype data declare form height hspace name "
     "standby type usemap vspace width"},
    {"ol", false, "compact reversed start type"},
    {"optgroup", false, "disabled label"},
    {"option", false, "disabled label selected value"},
    {"output", false, "for form name"},
    {"p", false, "align"},
    {"param", true, "name type value valuetype"},
    {"picture", false, ""},
    {"pre", false, "width"},
    {"progress", false, "max value"},
    {"q", false, "cite"},
    {"rp", false, ""},
    {"rt", false, ""},
    {"ruby", false, ""},
    {"s", false, ""},
    {"samp", false, ""},
    {"script", false,
     "async blocking charset crossorigin defer fetchpriority integrity language nomodule "
     "referrerpolicy src type"},
    {"search", false, ""},
    {"section", false, ""},
    {"select", false, "autocomplete disabled form multiple name required size"},
    {"slot", false, "name"},
    {"small", false, ""},
    {"source", true, "height media sizes src srcset type width"},
    {"span", false, ""},
    {"strike", false, ""},
    {"strong", false, ""},
    {"style", false, "blocking media type"},
    {"sub", false, ""},
    {"summary", false, ""},
    {"sup", false, ""},
    {"table", false, "align bgcolor border cellpadding cellspacing frame rules summary width"},
    {"tbody", false, "align char charoff valign"},
    {"td", false,
     "abbr align axis bgcolor char charoff colspan headers height nowrap rowspan scope "
     "valign width"},
    {"template", false,
     "shadowrootclonable shadowrootdelegatesfocus shadowrootmode shadowrootserializable"},
    {"textarea", false,
     "autocomplete cols dirname disabled form maxlength minlength name placeholder readonly "
     "required rows wrap"},
    {"tfoot", false, "align char charoff valign"},
    {"th", false,
     "abbr align axis bgcolor char charoff colspan headers height nowrap rowspan scope "
     "valign width"},
    {"thead", false, "align char charoff valign"},
    {"time", false, "datetime"},
    {"title", false, ""},
    {"tr", false, "align bgcolor char charoff valign"},
    {"track", true, "default kind label src srclang"},
    {"tt", false, ""},
    {"u", false, ""},
    {"ul", false, "compact type"},
    {"var", false, ""},
    {"video", false,
     "autoplay controls crossorigin height loop muted playsinline poster preload src width"},
    {"wbr", true, ""},
};

// Those of HTML 4.01's core, language and event attributes and the living standard's global
// ones.
constexpr std::string_view kGlobalAttributes =
    "accesskey autocapitalize autofocus class contenteditable dir draggable enterkeyhint "
    "hidden id inert inputmode is itemid itemprop itemref itemscope itemtype lang nonce "
    "onblur onchange onclick ondblclick onfocus oninput onkeydown onkeypress onkeyup "
    "onmousedown onmousemove onmouseout onmouseover onmouseup onselect onsubmit popover "
    "slot spellcheck style tabindex title translate";

// Names stand without the leading ampersand and closing semicolon. Case matters here: Dagger and
// dagger, or Prime and prime, are different characters, so these must not be folded or compared as
// element names are. The list is in byte order, capitals before small letters (Zeta comes before
// aacute) and digits before letters (sup3 before supe), with no name twice; a new name belongs at
// its place in that order.
constexpr std::string_view kEntities[] = {
    "AElig",   "Aacute",  "Acirc",  "Agrave", "Alpha",   "Aring",    "Atilde", "Auml",   "Beta",
    "Ccedil",  "Chi",     "Dagger", "Delta",  "ETH",     "Eacute",   "Ecirc",  "Egrave", "Epsilon",
    "Eta",     "Euml",    "Gamma",  "Iacute", "Icirc",   "Igrave",   "Iota",   "Iuml",   "Kappa",
    "Lambda",  "Mu",      "Ntilde", "Nu",     "OElig",   "Oacute",   "Ocirc",  "Ograve", "Omega",
    "Omicron", "Oslash",  "Otilde", "Ouml",   "Phi",     "Pi",       "Prime",  "Psi",    "Rho",
    "Scaron",  "Sigma",   "THORN",  "Tau",    "Theta",   "Uacute",   "Ucirc",  "Ugrave", "Upsilon",
    "Uuml",    "Xi",      "Yacute", "Yuml",   "Zeta",    "aacute",   "acirc",  "acute",  "aelig",
    "agrave",  "alefsym", "alpha",  "amp",    "and",     "ang",      "apos",   "aring",  "asymp",
    "atilde",  "auml",    "bdquo",  "beta",   "brvbar",  "bull",     "cap",    "ccedil", "cedil",
    "cent",    "chi",     "circ",   "clubs",  "cong",    "copy",     "crarr",  "cup",    "curren",
    "dArr",    "dagger",  "darr",   "deg",    "delta",   "diams",    "divide", "eacute", "ecirc",
    "egrave",  "empty",   "emsp",   "ensp",   "epsilon", "equiv",    "eta",    "eth",    "euml",
    "euro",    "exist",   "fnof",   "forall", "frac12",  "frac14",   "frac34", "frasl",  "gamma",
    "ge",      "gt",      "hArr",   "harr",   "hearts",  "hellip",   "iacute", "icirc",  "iexcl",
    "igrave",  "image",   "infin",  "int",    "iota",    "iquest",   "isin",   "iuml",   "kappa",
    "lArr",    "lambda",  "lang",   "laquo",  "larr",    "lceil",    "ldquo",  "le",     "lfloor",
    "lowast",  "loz",     "lrm",    "lsaquo", "lsquo",   "lt",       "macr",   "mdash",  "micro",
    "middot",  "minus",   "mu",     "nabla",  "nbsp",    "ndash",    "ne",     "ni",     "not",
    "notin",   "nsub",    "ntilde", "nu",     "oacute",  "ocirc",    "oelig",  "ograve", "oline",
    "omega",   "omicron", "oplus",  "or",     "ordf",    "ordm",     "oslash", "otilde", "otimes",
    "ouml",    "para",    "part",   "permil", "perp",    "phi",      "pi",     "piv",    "plusmn",
    "pound",   "prime",   "prod",   "prop",   "psi",     "quot",     "rArr",   "radic",  "rang",
    "raquo",   "rarr",    "rceil",  "rdquo",  "real",    "reg",      "rfloor", "rho",    "rlm",
    "rsaquo",  "rsquo",   "sbquo",  "scaron", "sdot",    "sect",     "shy",    "sigma",  "sigmaf",
    "sim",     "spades",  "sub",    "sube",   "sum",     "sup",      "sup1",   "sup2",   "sup3",
    "supe",    "szlig",   "tau",    "there4", "theta",   "thetasym", "thinsp", "thorn",  "tilde",
    "times",   "trade",   "uArr",   "uacute", "uarr",    "ucirc",    "ugrave", "uml",    "upsih",
    "upsilon", "uuml",    "weierp", "xi",     "yacute",  "yen",      "yuml",   "zeta",   "zwj",
    "zwnj",
};

// Splits a list at its spaces and appends the words to what the vector already holds, so several
// lists can be gathered by repeated calls. The words are views into the list's own characters, not
// copies, so the text behind the list must outlive them; the tables here are string literals,
// which last as long as the program. An empty list adds nothing. Words must be parted by exactly
// one space: a second space in a row would add an empty word.
void addWords(std::vector<std::string_view> &words, std::string_view list)
{
    while (!list.empty()) {
        // The last word has no space after it, so find gives npos and the minimum turns that into
        // the length of what is left. Without it, space + 1 would wrap to 0 below, nothing would
        // be removed and the loop would never end.
        const std::size_t space = std::min(list.find(' '), list.size());
        words.push_back(list.substr(0, space));
        // Drops the word and its space. After the last word space + 1 is one more than what
        // remains, and remove_prefix past the end is undefined, hence the minimum. For "align
        // char" the first round takes "align" and removes 6 characters; the second takes "char",
        // where space is 4, and removes 4 rather than 5, leaving the list empty.
        list.remove_prefix(std::min(space + 1, list.size()));
    }
}

} // namespace

// The span looks straight into the static table, so it stays valid for the whole run and callers
// may keep it or pointers to its elements. Elements come in the table's alphabetical order.
std::span<const HtmlElement> htmlElements()
{
    return kElements;
}

// Searches the table from the start and returns a pointer into it, or null when no element has
// that name; callers must test for null. The pointer stays valid for the whole run and is not the
// caller's to free. The search does not rely on the table's order, so a misplaced row is still
// found, but if a name were entered twice only the first row would ever be used.
const HtmlElement *findHtmlElement(std::string_view name)
{
    // sameHtmlName decides what counts as the same name, so this lookup follows the same rule as
    // other code that uses it. A plain == here could disagree with it.
    const auto found =
        std::find_if(std::begin(kElements), std::end(kElements),
                     [name](const HtmlElement &e) { return sameHtmlName(e.name, name); });
    return found == std::end(kElements) ? nullptr : &*found;
}

// An unknown name gives false, so a custom or misspelt element is treated like one that takes an
// end tag. "br" gives true and "p" gives false, straight from the table's flag.
bool isVoidElement(std::string_view name)
{
    const HtmlElement *element = findHtmlElement(name);
    return element && element->isVoid;
}

// Gathers the global attributes and the element's own into one sorted list without repeats. An
// unknown element still gets the global ones, so the result is never empty. The vector is the
// caller's, but its words are views into the static tables and stay valid after the element name
// passed in is gone. For "br" the result is the global list with "clear" between "class" and
// "contenteditable".
std::vector<std::string_view> attributesOf(std::string_view element)
{
    std::vector<std::string_view> names;
    addWords(names, kGlobalAttributes);
    if (const HtmlElement *known = findHtmlElement(element))
        addWords(names, known->attributes);
    // Sorting must come before unique, which drops only neighbours that are equal. The two lists
    // can overlap: "accesskey" is a global attribute and is also listed for "a" and "area", so for
    // those it arrives twice and leaves once. Sorting also merges the element's own attributes
    // among the global ones, so the order of words within the tables does not affect the result.
    std::sort(names.begin(), names.end());
    // unique only moves the kept words to the front and returns where they end; erase then cuts
    // off the leftovers behind them.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

// A view of the static list, valid for the whole run and in its byte order. Code that shows or
// inserts an entity has to add the ampersand and semicolon itself, since the names lack them.
std::span<const std::string_view> htmlEntities()
{
    return kEntities;
}

} // namespace tagwright

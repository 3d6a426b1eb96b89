#include "core/field_name.h"

namespace nirb::core {

namespace {

// The capital of an ASCII letter, and of long s, whose capital is S: a name matches exactly when its
// upper-case form does, as the editor has always compared these names. The only other letter with an ASCII
// capital is dotless i, and no name compared here holds an I.
char16_t asciiCapital(char16_t c) {
    if (c >= u'a' && c <= u'z')
        return static_cast<char16_t>(c - u'a' + u'A');
    if (c == u'\u017F')
        return u'S';
    return c;
}

// Whether text, in upper case, begins with the capitals of prefix.
bool startsWithCapitals(std::u16string_view text, std::u16string_view capitals) {
    if (text.size() < capitals.size())
        return false;
    for (std::size_t i = 0; i < capitals.size(); ++i) {
        if (asciiCapital(text[i]) != capitals[i])
            return false;
    }
    return true;
}

bool equalsCapitals(std::u16string_view text, std::u16string_view capitals) {
    return text.size() == capitals.size() && startsWithCapitals(text, capitals);
}

} // namespace

FieldName classifyFieldName(std::u16string_view rowName) {
    FieldName name;
    name.field = trimBlanks(rowName);
    if (name.field.starts_with(u"//")) {
        name.commentedOut = true;
        name.field = trimBlanks(name.field.substr(2));
        return name;
    }
    name.choice = choiceKindOf(name.field);
    return name;
}

ChoiceKind choiceKindOf(std::u16string_view field) {
    // Asked for every row: most names are passed over on their first letter.
    if (field.empty())
        return ChoiceKind::None;
    if (const char16_t first = asciiCapital(field.front()); first != u'W' && first != u'E' && first != u'S')
        return ChoiceKind::None;
    constexpr std::u16string_view kWeapon = u"WEAPON";
    if (startsWithCapitals(field, kWeapon)) {
        const std::u16string_view rest = field.substr(kWeapon.size());
        if (rest.empty() || equalsCapitals(rest, u"S"))
            return ChoiceKind::Weapon;
        for (const char16_t c : rest) {
            if (c < u'0' || c > u'9')
                return ChoiceKind::None;
        }
        return ChoiceKind::Weapon;
    }
    if (equalsCapitals(field, u"EXPLODEAS"))
        return ChoiceKind::Explosion;
    if (equalsCapitals(field, u"SELFDESTRUCTAS"))
        return ChoiceKind::SelfDestruct;
    return ChoiceKind::None;
}

} // namespace nirb::core

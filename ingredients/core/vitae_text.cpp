/*
 * Splits a text of codes and amounts into items and joins them again; AlcoholOf searches the items
 * that ReadVitae gives.
 */
#include "ingredients/core/vitae_text.h"

#include "base/parse_number.h"
#include "base/text_fields.h"
#include "ingredients/core/ing_rec.h"

std::vector<VitaeItem> ReadVitae(std::string_view text) {
    std::vector<VitaeItem> items;
    for (const std::string& piece : SplitAtCommas(text)) {
        // Later blanks stay in the amount: "ALC 4 g" gives "ALC" and "4 g".
        const std::size_t blank = piece.find(' ');
        if (blank == std::string::npos)
            items.push_back({piece, {}});
        else
            items.push_back({piece.substr(0, blank), piece.substr(blank + 1)});
    }
    return items;
}

double AlcoholOf(std::string_view text) {
    for (const VitaeItem& item : ReadVitae(text)) {
        // The first match decides; repeated items are not added up.
        if (item.code == kAlcoholCode)
            return ParseNumber(item.amount);
    }
    return 0.0;
}

std::string WriteVitae(const std::vector<VitaeItem>& items) {
    std::string text;
    for (const VitaeItem& item : items)
        text += item.code + ' ' + item.amount + ',';
    return text;
}

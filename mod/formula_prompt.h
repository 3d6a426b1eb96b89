#pragma once

class QWidget;

namespace nirb::mod {

class FieldTable;

// New Formula Column...: asks for a formula and adds its column to the table; a formula that does not parse
// is said, with where, and asked for again as it was typed.
void askFormulaColumn(QWidget* parent, FieldTable& table);

} // namespace nirb::mod

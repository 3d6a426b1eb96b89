#pragma once

class QLineEdit;

namespace nirb::mod {

class UnitFilterProxy;

// Shows on box what is wrong with the filter typed into it: a red frame, and the reason as its tooltip,
// for as long as proxy finds the text no filter (and so narrows nothing).
void showFilterProblems(QLineEdit* box, UnitFilterProxy* proxy);

} // namespace nirb::mod

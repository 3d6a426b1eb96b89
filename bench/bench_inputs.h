#pragma once

#include <QByteArray>
#include <QString>

namespace nirb::core {
struct Catalog;
}

namespace nirb::bench {

// A unit file of rows field lines in the shipped layout; every choiceEvery-th row is a weapon, explode or
// self-destruct row.
QByteArray makeUnitFile(int rows, int choiceEvery);
// The same rows as modders keep them: a comment line before every row, a note after every fifth value and
// a comment above the header.
QByteArray makeCommentedUnitFile(int rows, int choiceEvery);
// A catalog whose three choice lists hold entries names each, with fields field lines.
QByteArray makeCatalog(int fields, int entries);
// About size bytes of unit text with realistic lines.
QByteArray makeLargeUnitText(qsizetype size);
// About size bytes of catalog text with realistic lines.
QByteArray makeLargeCatalogText(qsizetype size);

// The catalog the program ships, read once.
const core::Catalog& shippedCatalog();

// Peak resident memory of this process, in megabytes.
double peakResidentMegabytes();
// The address space of this process now and at its largest so far, in megabytes: room that is reserved but
// never touched counts here, not in the resident memory.
double addressSpaceMegabytes();
double peakAddressSpaceMegabytes();

} // namespace nirb::bench

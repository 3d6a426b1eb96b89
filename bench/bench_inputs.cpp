#include "bench_inputs.h"

#include "core/catalog.h"
#include "core/whole_file.h"

#include <QList>

#include <sys/resource.h>

#include <fstream>
#include <string>

namespace nirb::bench {

const core::Catalog& shippedCatalog() {
    static const core::Catalog catalog = [] {
        core::Catalog read;
        core::parseCatalogBytes(core::readWholeFile(NIRB_SOURCE_DATA_DIR "/nirb.cfg").bytes, read);
        read.loaded = true;
        return read;
    }();
    return catalog;
}

QByteArray makeUnitFile(int rows, int choiceEvery) {
    static const char* const kChoiceFields[] = {"Weapon1", "ExplodeAs", "SelfDestructAs", "Weapon2"};
    static const char* const kChoiceValues[] = {"ARM_LIGHTLASER", "BIG_UNITEX", "BIG_UNIT", "CORE_LASERH1"};
    QByteArray text = "[UNITINFO]\r\n\t{\r\n";
    text.reserve(rows * 28 + 32);
    for (int row = 0; row < rows; ++row) {
        if (choiceEvery > 0 && row % choiceEvery == choiceEvery - 1) {
            const int kind = (row / choiceEvery) % 4;
            text += QByteArray("\t") + kChoiceFields[kind] + '=' + kChoiceValues[kind] + ";\r\n";
        } else {
            text += "\tField" + QByteArray::number(row) + '=' + QByteArray::number(row * 7 % 1000) + ";\r\n";
        }
    }
    text += "\t}\r\n";
    return text;
}

QByteArray makeCommentedUnitFile(int rows, int choiceEvery) {
    const QList<QByteArray> lines = makeUnitFile(rows, choiceEvery).split('\n');
    QByteArray text = "// made by hand\r\n";
    text.reserve(rows * 60 + 64);
    int row = 0;
    for (const QByteArray& line : lines) {
        if (line.isEmpty())
            continue;
        if (!line.contains(';')) {
            text += line + '\n';
            continue;
        }
        text += "\t// row " + QByteArray::number(row) + ", as the unit needs it\r\n";
        text += row % 5 == 0 ? line.chopped(1) + " // was less\r\n" : line + '\n';
        ++row;
    }
    return text;
}

QByteArray makeCatalog(int fields, int entries) {
    QByteArray text = "[UNITINFO]\r\n";
    for (int i = 0; i < fields; ++i)
        text += "Field" + QByteArray::number(i) + "=1;Tooltip of field " + QByteArray::number(i) +
                ";Longer help of the field, a sentence or two.\r\n";
    for (const char* section : {"[WEAPONS]", "[EXPLODEAS]", "[SELFDESTRUCTAS]"}) {
        text += QByteArray(section) + "\r\n";
        for (int i = 0; i < entries; ++i)
            text += "CHOICE_NAME_" + QByteArray::number(i) + ";\r\n";
    }
    return text;
}

QByteArray makeLargeUnitText(qsizetype size) {
    QByteArray text;
    text.reserve(size + 64);
    text += "[UNITINFO]\r\n\t{\r\n";
    for (int row = 0; text.size() < size; ++row)
        text += "\tBuildCostEnergy" + QByteArray::number(row % 97) + '=' + QByteArray::number(row) +
                "; //cost \xE9t\xE9\r\n";
    return text;
}

QByteArray makeLargeCatalogText(qsizetype size) {
    QByteArray text;
    text.reserve(size + 64);
    text += "[UNITINFO]\r\n";
    for (int row = 0; text.size() < size; ++row)
        text += "\tMaxDamage" + QByteArray::number(row % 131) +
                "=1000;Hit points of the unit;How much damage the unit takes before it is destroyed.\r\n";
    return text;
}

double peakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

namespace {
// A "VmSize:" or "VmPeak:" line of the process status, in megabytes.
double statusMegabytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(key, 0) == 0)
            return std::stod(line.substr(key.size())) / 1024.0; // given in kB
    }
    return 0;
}
} // namespace

double addressSpaceMegabytes() {
    return statusMegabytes("VmSize:");
}

double peakAddressSpaceMegabytes() {
    return statusMegabytes("VmPeak:");
}

} // namespace nirb::bench

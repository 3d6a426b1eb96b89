#include "mod/weapon_rename_dialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace nirb::mod {

namespace {

QString pathText(const std::string& path) {
    return QDir::toNativeSeparators(QFile::decodeName(QByteArray::fromStdString(path)));
}

QString placeText(const core::WeaponRenameRefusal& refusal) {
    return QObject::tr("%1, line %2").arg(pathText(refusal.path)).arg(refusal.line);
}

} // namespace

QString renameRefusalText(const core::WeaponRenameRefusal& refusal, const QString& weapon,
                          const QString& newName) {
    using Reason = core::WeaponRenameRefusal::Reason;
    switch (refusal.reason) {
    case Reason::NoSuchWeapon:
        return QObject::tr("No weapon file of the mod defines %1").arg(weapon);
    case Reason::DefinedTwice:
        return QObject::tr("%1 is defined more than once (again at %2): remove one first")
            .arg(weapon, placeText(refusal));
    case Reason::EmptyName:
        return QObject::tr("Type the weapon's new name");
    case Reason::SameName:
        return QObject::tr("That is the weapon's name already");
    case Reason::NameTaken:
        return QObject::tr("Another weapon is called %1 (%2)").arg(newName, placeText(refusal));
    case Reason::NameUnwritable:
        return QObject::tr("%1 cannot be written there (%2): a weapon's name has no blanks around it and no "
                           "[ ] { } ; = // or line end")
            .arg(newName, placeText(refusal));
    case Reason::FieldSetTwice:
        return QObject::tr("A unit sets the field naming %1 more than once (%2): remove the extra row first")
            .arg(weapon, placeText(refusal));
    case Reason::UnitNotWritable:
        return QObject::tr("The unit at %1 could not be changed on that line alone").arg(placeText(refusal));
    }
    return QString();
}

WeaponRenameDialog::WeaponRenameDialog(const QString& weapon, std::shared_ptr<const core::ModTexts> mod,
                                       QWidget* parent)
    : QDialog(parent), m_weapon(weapon), m_mod(std::move(mod)) {
    setObjectName(QStringLiteral("weaponRename"));
    setWindowTitle(tr("Rename Weapon"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(tr("&New name of %1:").arg(weapon), this);
    m_name = new QLineEdit(weapon, this);
    label->setBuddy(m_name);
    layout->addWidget(label);
    layout->addWidget(m_name);
    m_summary = new QLabel(this);
    m_summary->setWordWrap(true);
    layout->addWidget(m_summary);
    m_changes = new QListWidget(this);
    layout->addWidget(m_changes);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    renameButton()->setText(tr("&Rename"));
    layout->addWidget(m_buttons);
    connect(m_buttons, &QDialogButtonBox::accepted, this, [this] {
        if (m_plan)
            accept();
    });
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_name, &QLineEdit::textChanged, this, &WeaponRenameDialog::planFor);
    m_name->selectAll();
    planFor(m_name->text());
    resize(640, 360);
}

QPushButton* WeaponRenameDialog::renameButton() const {
    return m_buttons->button(QDialogButtonBox::Ok);
}

void WeaponRenameDialog::planFor(const QString& newName) {
    m_changes->clear();
    core::WeaponRenameResult result =
        core::planWeaponRename(*m_mod, m_weapon.toStdU16String(), newName.toStdU16String());
    m_plan = std::move(result.plan);
    renameButton()->setEnabled(m_plan.has_value());
    if (!m_plan) {
        m_summary->setText(renameRefusalText(result.refusal, m_weapon, newName));
        return;
    }
    const std::size_t places = m_plan->lines.size();
    m_summary->setText(places == 1 ? tr("This line will change:")
                                   : tr("These %1 lines will change (one per place):").arg(places));
    for (const core::RenamedLine& line : m_plan->lines) {
        const QString file = QFileInfo(QFile::decodeName(QByteArray::fromStdString(line.path))).fileName();
        auto* item = new QListWidgetItem(tr("%1:%2   %3   \u2192   %4")
                                             .arg(file)
                                             .arg(line.line)
                                             .arg(QString::fromStdU16String(line.before).trimmed(),
                                                  QString::fromStdU16String(line.after).trimmed()),
                                         m_changes);
        item->setToolTip(pathText(line.path));
    }
}

} // namespace nirb::mod

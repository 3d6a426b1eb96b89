#pragma once

#include <QMainWindow>
#include <QStringList>

class QLabel;
class QTableView;

namespace nirb::mod {

class CompareModel;
class FieldTable;

// A window of two to eight units side by side (CompareModel), edited as the field table's cells are: its
// Undo, Redo and Save All are the table's.
class CompareWindow : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kFewestUnits = 2;
    static constexpr int kMostUnits = 8;

    // table must outlive the window.
    explicit CompareWindow(FieldTable& table, QWidget* parent = nullptr);
    ~CompareWindow() override;
    Q_DISABLE_COPY_MOVE(CompareWindow)

    // Shows the units at paths (units of the table's mod) side by side, their fields read from their files.
    // Gives why it cannot, and then keeps what it showed: fewer than two units, more than eight, or a path
    // that is no unit of the mod.
    QString compare(const QStringList& paths);

    CompareModel* model() const { return m_model; }
    QTableView* view() const { return m_view; }
    QString statusText() const;

private:
    void updateStatus();

    FieldTable& m_table;
    CompareModel* m_model = nullptr;
    QTableView* m_view = nullptr;
    QLabel* m_status = nullptr;
};

} // namespace nirb::mod

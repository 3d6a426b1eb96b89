/*
 * Asks the picker for a file to open or save, starting from the last file chosen. An empty result
 * leaves that starting point as it was.
 */
#include "forms/services.h"

#include <QFileInfo>

namespace nirb::forms {

QString CommonDialog::fileTitle() const {
    return QFileInfo(m_fileName).fileName();
}

void CommonDialog::show(QWidget* owner, bool save) {
    FilePickRequest request;
    request.save = save;
    request.filter = filter;
    request.flags = flags;
    request.startFile = m_lastChosen;
    m_fileName = m_picker.pick(owner, request);
    if (!m_fileName.isEmpty())
        m_lastChosen = m_fileName;
}

} // namespace nirb::forms

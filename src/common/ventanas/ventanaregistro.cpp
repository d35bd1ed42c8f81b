/*
 * Shows a text file read-only in one window shared by the whole program. mostrarRegistro reads the
 * file first, builds the dialog only on first use, and on later calls reuses it, replacing its
 * text and title. ventanaRegistro hands that same window out.
 */
#include "common/ventanas/ventanaregistro.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/codigos.h"
#include "common/ventanas/armado.h"

namespace rvx {

namespace {

// QPointer resets to null when the dialog is deleted on close (WA_DeleteOnClose), so the next call
// builds a new one.
QPointer<QDialog> abierta;

}  // namespace

QWidget* ventanaRegistro() { return abierta.data(); }

bool mostrarRegistro(const QString& ruta, QWidget* padre) {
    QFile archivo(ruta);
    // An unreadable file returns false before any window is created or changed.
    if (!archivo.open(QIODevice::ReadOnly)) return false;
    const QString texto = DesdeAnsi(archivo.readAll());
    if (!abierta) {
        abierta = new QDialog(padre, Qt::Window);
        abierta->setObjectName(QStringLiteral("frmRegistro"));
        abierta->setAttribute(Qt::WA_DeleteOnClose);
        auto* capa = new QVBoxLayout(abierta);
        auto* visor = new QPlainTextEdit(abierta);
        visor->setObjectName(QStringLiteral("txtRegistro"));
        visor->setReadOnly(true);
        visor->setLineWrapMode(QPlainTextEdit::NoWrap);
        visor->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        capa->addWidget(visor);
        QPushButton* cerrar = Boton(abierta, "cmdCerrar", QStringLiteral("&Cerrar"));
        QObject::connect(cerrar, &QPushButton::clicked, abierta, &QDialog::close);
        capa->addLayout(Fila({cerrar}));
        abierta->resize(Pixeles(10800), Pixeles(7200));
    }
    abierta->setWindowTitle(QFileInfo(ruta).fileName() + QStringLiteral(" - ") + QDir::toNativeSeparators(ruta));
    // Only the dialog pointer survives between calls, so the viewer is looked up by its object
    // name.
    auto* visor = abierta->findChild<QPlainTextEdit*>(QStringLiteral("txtRegistro"));
    visor->setPlainText(texto);
    // show() rather than exec(), so the caller is not blocked.
    abierta->show();
    abierta->raise();
    abierta->activateWindow();
    return true;
}

}  // namespace rvx

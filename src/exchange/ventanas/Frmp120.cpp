/*
 * Dialog that lets the user choose a folder, looks there for the transfer file and replaces the
 * fixed tables from it. The progress bar has one step per fixed table and is advanced by the
 * callback given to ActualizarDatosFijos. Leer runs on the Leer button, reports a bad folder or a
 * missing file without touching the database, and closes the dialog with accept only when the
 * whole update ends.
 */
#include "exchange/ventanas/Frmp120.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/errores.h"
#include "common/ventanas/selectorcarpeta.h"
#include "core/cursor.h"
#include "core/errorbd.h"
#include "core/estado.h"
#include "core/mensajes.h"
#include "core/textoserror.h"
#include "exchange/datosfijos.h"

namespace rvx {

using namespace intercambio;

namespace {
constexpr int kTemaAyuda = 12;
const QString kTitulo = QStringLiteral("Importación de datos.");
}  // namespace

Frmp120::Frmp120(QWidget* padre) : Dialogo(QStringLiteral("Frmp120"), kTitulo, kTemaAyuda, padre) {
    setWindowFlag(Qt::Tool, true);  // fuera de la barra de tareas
    auto* capa = new QVBoxLayout(this);
    auto* marco = new QGroupBox(QStringLiteral(" Unidad "), this);
    auto* capaMarco = new QVBoxLayout(marco);
    selector_ = new SelectorCarpeta("drvDestino", "DirDestino", kTemaAyuda, marco);
    capaMarco->addWidget(selector_);
    capa->addWidget(marco);
    Progreso_ = new QProgressBar(this);
    Progreso_->setObjectName(QStringLiteral("Progreso"));
    // One step per fixed table, matching the step numbers the update reports.
    Progreso_->setRange(0, int(TablasFijas().size()));
    Progreso_->hide();
    capa->addWidget(Progreso_);
    LblMsg_ = new QLabel(this);
    LblMsg_->setObjectName(QStringLiteral("LblMsg"));
    capa->addWidget(LblMsg_);
    QPushButton* leer = Boton(this, "CmdOk", QStringLiteral("&Leer"));
    QPushButton* ayuda = botonAyuda(this);
    ayuda->setText(QStringLiteral("Ayuda"));
    QPushButton* salir = botonSalir(this, "CmdCancel");
    auto* botones = Fila({leer, ayuda, salir}, false);
    botones->insertStretch(0, 1);
    capa->addLayout(botones);
    connect(leer, &QPushButton::clicked, this, [this] { Leer(); });
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    mensajePrincipal(QString());
}

void Frmp120::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Centered only on the first show, so later showings keep where the user moved it.
    if (mostrada_) return;
    mostrada_ = true;
    centrar();
}

bool Frmp120::Leer() {
    const QString carpeta = selector_->carpeta();
    const QString archivo = BuscarTransferencia(carpeta);
    if (archivo.isEmpty()) {
        // A missing file is told apart from a folder that does not exist, each with its own
        // message.
        if (!QFileInfo(carpeta).isDir()) {
            mostrarMensaje(QStringLiteral("Unidad Invalida"), Icono::Critico, Botones::Aceptar, QStringLiteral("Atención"));
            return false;
        }
        mostrarMensaje(QStringLiteral("El archivo %1 no fue encontrado.").arg(QDir::toNativeSeparators(QDir(carpeta).filePath(kArchivoTransferencia))),
                       Icono::Critico, Botones::Aceptar, QStringLiteral("Atención"));
        return false;
    }
    Progreso_->setValue(0);
    Progreso_->show();
    LblMsg_->setText(QStringLiteral("Actualizando Archivos..."));
    // Forces the bar and label to paint before the long update blocks the event loop.
    repaint();
    try {
        // The wait cursor goes back when espera leaves scope, also when an error is thrown.
        const CursorEspera espera;
        ActualizarDatosFijos(
            bd(), archivo,
            [this](const TablaFija&, const std::function<void()>& reemplazar) {
                // Cada tabla con su propio manejador: Reintentar vuelve a reemplazarla entera; Cancelar
                // la deja como estaba y sigue con la próxima.
                ManejadorEstandar m(windowTitle(), QStringLiteral("ImagenPDF"));
                return m.paso(reemplazar);
            },
            [this](int paso) { Progreso_->setValue(paso); });
    } catch (const ErrorBD& e) {
        // A database error outside the per-table handling hides the progress, shows the numbered
        // error and leaves the dialog open, returning false.
        Progreso_->hide();
        LblMsg_->clear();
        mostrarMensaje(cuadroErrorNumero(e.numero(), e.descripcion()), Icono::Critico, Botones::Aceptar,
                       windowTitle() + QStringLiteral(" (ImagenPDF)"));
        return false;
    }
    Progreso_->hide();
    LblMsg_->clear();
    mostrarMensaje(QStringLiteral("Proceso de IMPORTACION terminado."), Icono::Informacion, Botones::Aceptar, QStringLiteral("Atención"));
    // Closes the dialog as accepted only after the success message is dismissed.
    accept();
    return true;
}

}  // namespace rvx

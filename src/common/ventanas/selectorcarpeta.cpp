/*
 * Builds a composite widget: a drop-down of locations (removable media first, then the program
 * folder, then the home folder) above a read-only path field with a "..." button. Each drop-down
 * item carries its path as item data; activating one checks the path is a directory and copies it
 * to the field, while "..." opens a folder chooser starting from the current folder. The field
 * shows native separators and carpeta() converts them back, so callers always get forward-slash
 * paths.
 */
#include "common/ventanas/selectorcarpeta.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/ventanas/armado.h"
#include "core/configuracion.h"
#include "core/mensajes.h"
#include "core/selector.h"

namespace rvx {

SelectorCarpeta::SelectorCarpeta(const char* nombreUnidad, const char* nombreCarpeta, int temaAyuda, QWidget* padre)
    : QWidget(padre), temaAyuda_(temaAyuda) {
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    unidades_ = new QComboBox(this);
    unidades_->setObjectName(QString::fromLatin1(nombreUnidad));
    carpeta_ = Campo(this, nombreCarpeta, 1024, QString(), 40);
    // Read-only so the path changes only through the drop-down or the "..." chooser.
    carpeta_->setReadOnly(true);
    examinar_ = Boton(this, "cmdExaminar", QStringLiteral("..."));
    examinar_->setToolTip(QStringLiteral("Elegir otra carpeta"));
    // A square-ish button twice its natural height wide, e.g. 24 pixels tall gives 48 wide.
    examinar_->setFixedWidth(examinar_->sizeHint().height() * 2);
    capa->addWidget(unidades_);
    auto* fila = new QHBoxLayout;
    fila->addWidget(carpeta_, 1);
    fila->addWidget(examinar_);
    capa->addLayout(fila);
    // The field is still empty here, so this also shows the first entry's path.
    actualizarUnidades();
    connect(unidades_, &QComboBox::activated, this, &SelectorCarpeta::elegirUnidad);
    connect(examinar_, &QPushButton::clicked, this, &SelectorCarpeta::examinar);
}

void SelectorCarpeta::actualizarUnidades() {
    // The list is rebuilt and reset to its first entry, but an already chosen folder in the field
    // is kept.
    const QString actual = carpeta_->text();
    unidades_->clear();
    for (const QString& m : mediosExtraibles()) unidades_->addItem(QDir::toNativeSeparators(m) + QStringLiteral(" (extraíble)"), m);
    unidades_->addItem(QStringLiteral("Carpeta del programa"), rutaAplicacion());
    unidades_->addItem(QStringLiteral("Carpeta personal"), QDir::homePath());
    unidades_->setCurrentIndex(0);
    if (actual.isEmpty()) setCarpeta(unidades_->currentData().toString());
}

QString SelectorCarpeta::carpeta() const { return QDir::fromNativeSeparators(carpeta_->text()); }

void SelectorCarpeta::setCarpeta(const QString& carpeta) {
    carpeta_->setText(QDir::toNativeSeparators(carpeta));
    carpeta_->setCursorPosition(0);  // que se vea el principio de una ruta larga
}

// Una unidad que ya no está (la memoria se quitó) se avisa; Reintentar la vuelve a mirar y Cancelar
// vuelve a la carpeta del programa.
void SelectorCarpeta::elegirUnidad(int indice) {
    for (;;) {
        const QString ruta = unidades_->itemData(indice).toString();
        if (QFileInfo(ruta).isDir()) {
            setCarpeta(ruta);
            return;
        }
        if (mostrarMensaje(QStringLiteral("La unidad no está lista."), Icono::Informacion, Botones::ReintentarCancelar,
                           QStringLiteral("Atención")) != Reintentar) {
            // Looks the program folder up by its item data so the drop-down matches the path set
            // just after.
            indice = unidades_->findData(rutaAplicacion());
            unidades_->setCurrentIndex(indice);
            setCarpeta(rutaAplicacion());
            return;
        }
    }
}

void SelectorCarpeta::examinar() {
    // An empty result means the chooser was cancelled and the field keeps its folder.
    const QString elegida = elegirCarpeta(QStringLiteral("Elegir carpeta"), carpeta(), temaAyuda_);
    if (!elegida.isEmpty()) setCarpeta(elegida);
}

}  // namespace rvx

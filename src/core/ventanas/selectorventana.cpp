#include "core/ventanas/selectorventana.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>

#include "core/ventanas/ayuda.h"

namespace rvx {

namespace {
QList<QUrl> lugaresDe(bool carpeta) {
    QList<QUrl> lugares;
    // Los medios extraíbles primero: son el destino de los archivos que se llevan al organismo.
    if (carpeta)
        for (const QString& m : mediosExtraibles()) lugares << QUrl::fromLocalFile(m);
    lugares << QUrl::fromLocalFile(QDir::homePath());
    const QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documentos.isEmpty() && documentos != QDir::homePath() && QDir(documentos).exists())
        lugares << QUrl::fromLocalFile(documentos);
    lugares << QUrl::fromLocalFile(QDir::rootPath());
    return lugares;
}
}  // namespace

QStringList SelectorVentana::elegir(const PedidoSeleccion& pedido) {
    QWidget* padre = QApplication::activeModalWidget();
    if (!padre) padre = QApplication::activeWindow();
    QFileDialog dialogo(padre, pedido.titulo, pedido.inicio);
    dialogo.setObjectName(QStringLiteral("dlgSelector"));
    // El diálogo propio de Qt habla castellano con la traducción cargada y se comporta igual en
    // todos los escritorios (y en las pruebas).
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    const bool carpeta = pedido.tipo == TipoSeleccion::Carpeta;
    switch (pedido.tipo) {
    case TipoSeleccion::AbrirArchivo: dialogo.setFileMode(QFileDialog::ExistingFile); break;
    case TipoSeleccion::AbrirArchivos: dialogo.setFileMode(QFileDialog::ExistingFiles); break;
    case TipoSeleccion::GuardarArchivo:
        dialogo.setFileMode(QFileDialog::AnyFile);
        dialogo.setAcceptMode(QFileDialog::AcceptSave);
        break;
    case TipoSeleccion::Carpeta:
        dialogo.setFileMode(QFileDialog::Directory);
        dialogo.setOption(QFileDialog::ShowDirsOnly);
        break;
    }
    if (!carpeta) {
        const FiltrosSelector f = filtrosSelector(pedido.filtro);
        if (!f.filtros.isEmpty()) dialogo.setNameFilters(f.filtros);
        dialogo.setOption(QFileDialog::HideNameFilterDetails, f.ocultarPatrones);
    }
    dialogo.setSidebarUrls(lugaresDe(carpeta));

    if (pedido.temaAyuda > 0) {
        // Un botón de ayuda no acepta ni cancela: el selector sigue abierto.
        if (auto* fila = dialogo.findChild<QDialogButtonBox*>())
            fila->addButton(QStringLiteral("Ayuda"), QDialogButtonBox::HelpRole)->setObjectName(QStringLiteral("cmdAyuda"));
        asignarTemaAyuda(&dialogo, pedido.temaAyuda, true);
    }

    if (dialogo.exec() != QDialog::Accepted) return {};
    QStringList elegidos = dialogo.selectedFiles();
    for (auto& e : elegidos) e = QDir::cleanPath(e);
    return elegidos;
}

void instalarSelectorVentana() {
    static SelectorVentana ventanas;
    setServicioSelector(&ventanas);
}

}  // namespace rvx

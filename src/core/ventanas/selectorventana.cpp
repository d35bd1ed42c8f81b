#include "core/ventanas/selectorventana.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>
#include <QUrl>

namespace rvx {

QString SelectorVentana::elegir(const PedidoSeleccion& pedido) {
    QWidget* padre = QApplication::activeModalWidget();
    if (!padre) padre = QApplication::activeWindow();
    const bool carpeta = pedido.tipo == TipoSeleccion::Carpeta;
    QFileDialog dialogo(padre, pedido.titulo, pedido.inicio, carpeta ? QString() : pedido.filtro);
    dialogo.setObjectName(QStringLiteral("dlgSelector"));
    // El diálogo propio de Qt habla castellano con la traducción cargada y se comporta igual en
    // todos los escritorios (y en las pruebas).
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    switch (pedido.tipo) {
    case TipoSeleccion::AbrirArchivo:
        dialogo.setFileMode(QFileDialog::ExistingFile);
        dialogo.setAcceptMode(QFileDialog::AcceptOpen);
        break;
    case TipoSeleccion::GuardarArchivo:
        dialogo.setFileMode(QFileDialog::AnyFile);
        dialogo.setAcceptMode(QFileDialog::AcceptSave);
        break;
    case TipoSeleccion::Carpeta:
        dialogo.setFileMode(QFileDialog::Directory);
        dialogo.setOption(QFileDialog::ShowDirsOnly);
        break;
    }
    // Los medios extraíbles primero: son el destino de los archivos que se llevan al organismo.
    QList<QUrl> lugares;
    if (carpeta)
        for (const QString& m : mediosExtraibles()) lugares << QUrl::fromLocalFile(m);
    lugares << QUrl::fromLocalFile(QDir::homePath());
    const QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documentos.isEmpty() && documentos != QDir::homePath() && QDir(documentos).exists())
        lugares << QUrl::fromLocalFile(documentos);
    lugares << QUrl::fromLocalFile(QDir::rootPath());
    dialogo.setSidebarUrls(lugares);

    if (dialogo.exec() != QDialog::Accepted) return {};
    const QStringList elegidos = dialogo.selectedFiles();
    return elegidos.isEmpty() ? QString() : QDir::cleanPath(elegidos.front());
}

void instalarSelectorVentana() {
    static SelectorVentana ventanas;
    setServicioSelector(&ventanas);
}

}  // namespace rvx

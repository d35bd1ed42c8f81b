/*
 * Dialog that lists the database backups and restores one of them. The constructor builds an
 * explanation label, a three-column read-only table and the buttons, then calls cargar. cargar
 * fills copias_ from listarCopias and keeps row i of the table equal to copias_[i], which lets
 * Restaurar map the current row back to a backup. After a restore attempt the list is read again,
 * because the folder may have changed.
 */
#include "settings/ventanas/frmCopias.h"

#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/cursor.h"
#include "core/estado.h"
#include "core/mensajes.h"

namespace rvx {

namespace {
constexpr int kTemaAyuda = 70;
const QString kTitulo = QStringLiteral("Copias de Seguridad");

// Long form of a backup date, used both in the confirmation question and in the success message.
QString fechaLarga(const QDateTime& f) {
    return QStringLiteral("%1 a las %2").arg(f.toString(QStringLiteral("dd/MM/yyyy")), f.toString(QStringLiteral("HH:mm:ss")));
}

// Rounds up to whole kilobytes and groups digits by locale: 0 bytes gives "0 KB", 1 to 1024 give
// "1 KB", 1025 gives "2 KB".
QString tamano(qint64 bytes) { return QLocale().toString((bytes + 1023) / 1024) + QStringLiteral(" KB"); }
}  // namespace

frmCopias::frmCopias(QWidget* padre) : Dialogo(QStringLiteral("frmCopias"), kTitulo, kTemaAyuda, padre) {
    auto* capa = new QVBoxLayout(this);
    auto* explicacion = new QLabel(QStringLiteral("Antes de cada conversión, actualización de datos fijos, importación, cierre de "
                                                  "períodos y compactación se guarda una copia de la base de datos.\n"
                                                  "Se conservan las diez últimas, en la carpeta %1.")
                                       .arg(QDir::toNativeSeparators(carpetaCopias(estado().ArchivoBase))),
                                   this);
    explicacion->setObjectName(QStringLiteral("lblExplicacion"));
    explicacion->setWordWrap(true);
    capa->addWidget(explicacion);
    grilla_ = new QTableWidget(0, 3, this);
    grilla_->setObjectName(QStringLiteral("dbgCopias"));
    grilla_->setHorizontalHeaderLabels({QStringLiteral("Fecha"), QStringLiteral("Tamaño"), QStringLiteral("Archivo")});
    PrepararGrilla(grilla_, 10);
    grilla_->horizontalHeader()->setStretchLastSection(true);
    grilla_->verticalHeader()->hide();
    grilla_->setMinimumWidth(AnchoPara(grilla_, 80));
    capa->addWidget(grilla_);
    restaurar_ = Boton(this, "cmdRestaurar", QStringLiteral("&Restaurar..."));
    QPushButton* ayuda = botonAyuda(this, "cmdAyuda");
    QPushButton* salir = botonSalir(this, "cmdSalir");
    auto* botones = Fila({restaurar_, ayuda, salir}, false);
    botones->insertStretch(0, 1);
    capa->addLayout(botones);
    connect(restaurar_, &QPushButton::clicked, this, [this] { Restaurar(); });
    // With a fixed size constraint the dialog follows its layout's size hint and the user cannot
    // resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    cargar();
    // Clears the main window's status text.
    mensajePrincipal(QString());
    adjustSize();
    centrar();
}

void frmCopias::cargar() {
    copias_ = listarCopias(estado().ArchivoBase);
    // The row count is set from copias_ before filling, so row indices and list indices stay
    // aligned.
    grilla_->setRowCount(int(copias_.size()));
    for (int i = 0; i < copias_.size(); ++i) {
        const CopiaSeguridad& c = copias_[i];
        auto celda = [&](int columna, const QString& texto, Qt::Alignment alineacion = Qt::AlignLeft | Qt::AlignVCenter) {
            auto* item = new QTableWidgetItem(texto);
            item->setTextAlignment(alineacion);
            // No ItemIsEditable flag, so the cells can be selected but not edited.
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            grilla_->setItem(i, columna, item);
        };
        celda(0, c.fecha.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
        celda(1, tamano(c.tamano), Qt::AlignRight | Qt::AlignVCenter);
        celda(2, c.nombre());
    }
    grilla_->resizeColumnsToContents();
    // Preselects the newest entry so Restaurar has a current row. With no backups the restore
    // button is disabled instead.
    if (!copias_.isEmpty()) grilla_->selectRow(0);
    restaurar_->setEnabled(!copias_.isEmpty());
}

bool frmCopias::Restaurar() {
    const int fila = grilla_->currentRow();
    // currentRow is -1 when nothing is selected; the upper bound guards against a row left over
    // from an earlier list.
    if (fila < 0 || fila >= copias_.size()) {
        mostrarMensaje(QStringLiteral("Elija la copia que desea restaurar."), Icono::Exclamacion, Botones::Aceptar, windowTitle());
        return false;
    }
    // Taken by value because cargar replaces copias_ before the date is used in the final message.
    const CopiaSeguridad copia = copias_[fila];
    const QString pregunta = QStringLiteral("¿Desea restaurar la copia de seguridad del %1?\n"
                                            "La base de datos actual se reemplaza por esa copia; antes se guarda una copia de ella.")
                                 .arg(fechaLarga(copia.fecha));
    if (mostrarMensaje(pregunta, Icono::Pregunta, Botones::SiNo, windowTitle(), kTemaAyuda) != Si) return false;
    bool bien = false;
    {
        // The wait cursor lives only in this block, so it is gone before the list is reloaded and
        // any message box appears.
        const CursorEspera espera;
        mensajePrincipal(QStringLiteral("Restaurando..."));
        bien = RestaurarCopia(copia.archivo);
        mensajePrincipal(QString());
    }
    // Reloads whether or not the restore succeeded.
    cargar();
    if (bien)
        mostrarMensaje(QStringLiteral("Se restauró la copia de seguridad del %1.").arg(fechaLarga(copia.fecha)), Icono::Informacion,
                       Botones::Aceptar, windowTitle());
    return bien;
}

}  // namespace rvx

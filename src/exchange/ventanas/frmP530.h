#pragma once
// Generación del disquete de pagos a cuenta: la lista de contribuyentes habilitados, la elección de
// uno y "&Generar" a la carpeta de destino. Sin habilitados avisa (frmIrA) y se cierra.
#include "common/ventanas/dialogo.h"
#include "exchange/diskette.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace rvx {

class SelectorCarpeta;

class frmP530 : public Dialogo {
    Q_OBJECT
public:
    explicit frmP530(QWidget* padre = nullptr);

    // Lee la lista; false si no hay ningún habilitado (ya se avisó).
    bool leerLista();
    // "&Seleccionar" (o doble clic) y, después, "&Generar".
    void Seleccionar();
    bool Generar();
    SelectorCarpeta* selector() const { return selector_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    QList<intercambio::HabilitadoPagos> habilitados_;
    QGroupBox* fraContribuyentes_;
    QGroupBox* fraContribuyente_;
    QTableView* dbgContribuyentes_;
    QStandardItemModel* modelo_;
    QLineEdit* msknCuit_;
    QLineEdit* txtcRazSoc_;
    SelectorCarpeta* selector_;
    QGroupBox* fraCopiando_;
    QProgressBar* prgCopiando_;
    QPushButton* cmdSeleccionar_;
    int elegido_ = -1;
    bool mostrada_ = false;
};

}  // namespace rvx

#pragma once
// "Calendario Fiscal": un año del calendario de vencimientos, un mes por fila y un último dígito
// del CUIT por columna, para el impuesto y el concepto elegidos.
#include "common/ventanas/dialogo.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace rvx {

class frmP140 : public Dialogo {
    Q_OBJECT
public:
    static constexpr int kTemaAyuda = 4;

    explicit frmP140(QWidget* padre = nullptr);

    // Vuelve a leer la grilla con lo que muestran el año y las dos listas.
    void refrescar();

private:
    void armar();
    void limpiarGrilla();

    QLineEdit* mskAno_;
    QComboBox* cboImpuesto_;
    QComboBox* cboConcepto_;
    QTableView* dbgCalendario_;
    QStandardItemModel* modelo_;
    QPushButton* cmdAyuda_;
    QPushButton* cmdSalir_;
};

}  // namespace rvx

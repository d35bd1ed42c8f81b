#pragma once
// "Calendario Fiscal": un año del calendario de vencimientos, un mes por fila y un último dígito
// del CUIT por columna, para el impuesto y el concepto elegidos.
#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace rvx {

class frmP140 : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTemaAyuda = 4;

    explicit frmP140(QWidget* padre = nullptr);

    // Vuelve a leer la grilla con lo que muestran el año y las dos listas.
    void refrescar();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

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

/*
 * Declares the dialog for a car seller's payments on account, built by armar from three group
 * boxes (buyer, invoice, cheque) plus a table of receipts. The table is fed by a
 * QStandardItemModel, and a QList of pagosacuenta::FilaGrilla rows is held next to it. It hooks
 * into Dialogo through eventFilter, entrarCampo and salirCampo. The buttons lead to grabar,
 * agregar, modificar, eliminar and imprimir. abierto_ and original_ record whether a payment taken
 * from the grid is open.
 */
#pragma once
// "Pagos a Cuenta": el contribuyente que vende un automotor registra el pago a cuenta de cada factura
// (comprador, vehículo, importes) y lo imprime en el formulario S.I. 2231. Las reglas están en
// agents/pagosacuenta.h; aquí, la pantalla y sus teclas.
#include <QList>
#include <optional>

#include "agents/pagosacuenta.h"
#include "common/ventanas/dialogo.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QModelIndex;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace rvx {

class frmP440 : public Dialogo {
    Q_OBJECT
public:
    static constexpr int kTemaAyuda = 20;

    explicit frmP440(QWidget* padre = nullptr);
    ~frmP440() override;

    // Public so it can be called from outside the dialog; the bool result says whether every
    // screen field passed.
    bool ValidarTodo();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void entrarCampo(QWidget* campo) override;
    void salirCampo(QWidget* campo, QWidget* destino) override;

private:
    void armar();
    QGroupBox* armarComprador();
    QGroupBox* armarFactura();
    QGroupBox* armarCheque();

    // Switches the screen between having a payment open and not; abierto_ is the matching flag.
    void estado(bool abierto);
    void limpiarCampos();
    void cargarPagos();
    void cargarAgenteUnico();
    void salirCuit();
    void cambioTipoDocumento();
    void calcular();
    void abrir(const QModelIndex& fila);
    void selectorContribuyentes();

    // The flag picks between saving a new payment and saving changes to the open one; the bool
    // result reports success.
    bool grabar(bool nuevo);
    void agregar();
    void modificar();
    void eliminar();
    void imprimir(bool vistaPrevia);
    void salirOCancelar();

    // Builds a pagosacuenta::Pago from the current field values; being const, it only reads the
    // widgets.
    pagosacuenta::Pago pagoPantalla() const;
    Cuit contribuyente() const;

    QLineEdit* msknCuit_ = nullptr;
    QPushButton* cmdSeleccionar_ = nullptr;
    QLabel* lblContribuyente_ = nullptr;

    QGroupBox* fraDatos_ = nullptr;
    QLineEdit* txtcNombre_ = nullptr;
    QComboBox* cboTipDocum_ = nullptr;
    QLineEdit* msknDocum_ = nullptr;
    QLineEdit* txtcMarca_ = nullptr;
    QLineEdit* txtcModelo_ = nullptr;
    QLineEdit* txtcMotor_ = nullptr;
    QLineEdit* txtcChasis_ = nullptr;
    QComboBox* cbocTipFact_ = nullptr;
    QLineEdit* mskcComp_ = nullptr;
    QLineEdit* mskFecFact_ = nullptr;
    QLineEdit* msknTotFact_ = nullptr;
    QLineEdit* msknMontoImp_ = nullptr;
    QLabel* lblnImpuesto_ = nullptr;
    QLabel* lblnAlicuota_ = nullptr;
    QLabel* lblnAdicional_ = nullptr;
    QLabel* lblnTotalADepositar_ = nullptr;
    QLineEdit* mskChequeNo_ = nullptr;
    QLineEdit* mskChequeBanco_ = nullptr;
    QLineEdit* mskFecha_ = nullptr;
    QLineEdit* mskChequeLocalidad_ = nullptr;

    QPushButton* cmdAgregar_ = nullptr;
    QPushButton* cmdModificar_ = nullptr;
    QPushButton* cmdEliminar_ = nullptr;
    QPushButton* cmdVistaPrevia_ = nullptr;
    QPushButton* cmdImprimir_ = nullptr;
    QPushButton* CmdSalir_ = nullptr;

    QTableView* dbgComprobantes_ = nullptr;
    QStandardItemModel* modelo_ = nullptr;
    QList<pagosacuenta::FilaGrilla> filas_;

    // Starts at 0 until a rate is loaded; the readouts for tax, surcharge and total to deposit sit
    // beside it.
    double alicuota_ = 0;
    bool abierto_ = false;
    std::optional<pagosacuenta::Pago> original_;  // el pago abierto desde la grilla
};

}  // namespace rvx

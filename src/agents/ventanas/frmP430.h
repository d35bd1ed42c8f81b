#pragma once
// "Percepciones": el agente registra cada comprobante en que percibió (cliente, comprobante, concepto
// y monto), lo modifica o lo elimina. Las reglas están en agents/percepciones.h; aquí, la pantalla y
// sus teclas.
#include <QList>
#include <optional>

#include "agents/percepciones.h"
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

class CampoFecha;

class frmP430 : public Dialogo {
    Q_OBJECT
public:
    static constexpr int kTemaAyuda = 22;

    explicit frmP430(QWidget* padre = nullptr);

    // Los controles antes de agregar o modificar; true si se puede grabar.
    bool ValidarTodo();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void entrarCampo(QWidget* campo) override;
    void salirCampo(QWidget* campo, QWidget* destino) override;

private:
    void armar();
    QGroupBox* armarCliente();
    QGroupBox* armarPercepcion();
    void cargarListas();

    // Estado: agregando (false) o con un comprobante abierto de la grilla (true).
    void estado(bool editando);
    void limpiarCampos();
    void cargarPercepciones();

    void salirCuit();
    void cargarAgente();
    void cambioCuitCliente();
    void salirCuitCliente();
    void cambioConcepto();
    void calcular();
    void abrir(const QModelIndex& fila);

    void selectorAgentes();
    void selectorClientes();

    void grabar();
    void eliminar();
    void salirOCancelar();

    percepciones::Percepcion percepcionPantalla() const;
    Cuit agente() const;

    QLineEdit* msknCuit_ = nullptr;
    QPushButton* cmdSeleccionarContribuyente_ = nullptr;
    QLabel* lblcRazSocial_ = nullptr;

    QGroupBox* fraCliente_ = nullptr;
    QLineEdit* msknCuit3_ = nullptr;
    QPushButton* cmdSeleccionarCliente_ = nullptr;
    QLineEdit* txtcRazSoc_ = nullptr;
    QComboBox* cbonTipDocum_ = nullptr;
    QLineEdit* mskNoDocum_ = nullptr;

    QGroupBox* fraPercepcion_ = nullptr;
    QComboBox* cbocTipComp_ = nullptr;
    QLineEdit* mskcComp_ = nullptr;
    CampoFecha* fudFecPer_ = nullptr;
    QComboBox* dbcnCodConcepto_ = nullptr;
    QLabel* lblTasa_ = nullptr;
    QLineEdit* mskMontoImp_ = nullptr;
    QLabel* lblImpuesto_ = nullptr;
    QLabel* lblAdicional_ = nullptr;
    QLabel* lblTotal_ = nullptr;

    QPushButton* CmdAgregar_ = nullptr;
    QPushButton* CmdModificar_ = nullptr;
    QPushButton* cmdEliminar_ = nullptr;
    QPushButton* CmdSalir_ = nullptr;

    QGroupBox* fraGrilla_ = nullptr;
    QTableView* dbgComprobantes_ = nullptr;
    QStandardItemModel* modelo_ = nullptr;
    QList<percepciones::FilaGrilla> filas_;

    double tasa_ = 0;
    bool editando_ = false;
    bool cargando_ = false;  // mientras se llena un comprobante, el cambio de C.U.I.T. del cliente no cuenta
    std::optional<percepciones::Clave> abierta_;
};

}  // namespace rvx

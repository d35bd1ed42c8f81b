#pragma once
// "Retenciones": el agente registra cada retención, obtiene el número del certificado, lo modifica o
// lo anula y lo imprime. Las reglas (numeración, controles, grabación, certificados) están en
// agents/retenciones.h y agents/certificados.h; aquí, la pantalla y sus teclas.
#include <optional>

#include "agents/grillaretenciones.h"
#include "agents/retenciones.h"
#include "common/ventanas/dialogo.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace rvx {

class CampoFecha;

class frmp410 : public Dialogo {
    Q_OBJECT
public:
    static constexpr int kTemaAyuda = 35;

    explicit frmp410(QWidget* padre = nullptr);

    // Los controles antes de agregar o modificar, en su orden; true si se puede grabar.
    bool ValidarTodo();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void entrarCampo(QWidget* campo) override;
    void salirCampo(QWidget* campo, QWidget* destino) override;

private:
    void armar();
    QWidget* armarEncabezado();
    QGroupBox* armarProveedor();
    QGroupBox* armarRetencion();
    QGroupBox* armarPago();
    QWidget* armarBotones();
    void cargarListas();
    void cargarAgentes();

    // Estado de la pantalla.
    void habilitarCampos(bool habilitar);
    void habilitarCheque(bool habilitar);
    void limpiarCampos();
    void botones(bool agregar, bool modificarAnular, bool imprimir);
    void recargarGrilla();

    // Campos.
    void salirCuit();
    void salirSucursal();
    void buscarComprobante();
    void salirCuitProveedor();
    void cambioConcepto();
    void cambioProducto();
    void calcular();
    void salirPago(QLineEdit* campo);
    bool salirFecha(CampoFecha* campo);
    void mostrarRetencion(const retenciones::Retencion& r);
    retenciones::Retencion retencionPantalla() const;
    bool totalesCoinciden();

    // Selectores.
    void selectorContribuyentes();
    void selectorProveedores();

    // Órdenes.
    void agregar();
    void modificar();
    void anular();
    void imprimir(bool vistaPrevia);

    Cuit agente() const;
    int sucursal() const;
    qint64 numeroPantalla() const;
    int conceptoElegido() const;
    double importe(const QLineEdit* campo) const;
    void mostrarImporte(QLineEdit* campo, double valor);

    QLineEdit* MECuit_ = nullptr;
    QPushButton* cmdSeleccionar_ = nullptr;
    QLabel* LblRazon_ = nullptr;
    QLineEdit* mskSucursal_ = nullptr;
    QLineEdit* MEComp_ = nullptr;

    QGroupBox* fraProveedor_ = nullptr;
    QLineEdit* MECuitP_ = nullptr;
    QPushButton* CmdProv_ = nullptr;
    QLineEdit* TxtRazonP_ = nullptr;
    QLineEdit* TxtDom_ = nullptr;

    QGroupBox* fraRetencion_ = nullptr;
    QComboBox* ComboCpto_ = nullptr;
    QLabel* lblProducto_ = nullptr;
    QComboBox* cboProducto_ = nullptr;
    QLabel* Lbl1_ = nullptr;
    QLabel* Lbl2_ = nullptr;
    QLineEdit* METasa_ = nullptr;
    CampoFecha* MEFecRet_ = nullptr;
    QLineEdit* MEMonto_ = nullptr;
    QLineEdit* MEImpuesto_ = nullptr;
    QLineEdit* MEAdicional_ = nullptr;
    QLineEdit* TxtTotalR_ = nullptr;

    QGroupBox* fraPago_ = nullptr;
    QLineEdit* MEPagoE_ = nullptr;
    QLineEdit* MEPagoCh_ = nullptr;
    QLineEdit* MEChequeGiro_ = nullptr;
    CampoFecha* MeFecha_ = nullptr;
    QLineEdit* TxtTotalP_ = nullptr;
    QLineEdit* TxtBancoP_ = nullptr;
    QLineEdit* TxtLocaP_ = nullptr;

    QPushButton* CmdAgregar_ = nullptr;
    QPushButton* CmdModificar_ = nullptr;
    QPushButton* CmdAnular_ = nullptr;
    QPushButton* cmdVistaPrevia_ = nullptr;
    QPushButton* cmdImprimir_ = nullptr;
    QPushButton* CmdAyuda_ = nullptr;
    QPushButton* CmdSalir_ = nullptr;

    QTableView* DBGReten_ = nullptr;
    retenciones::ModeloRetenciones* modelo_ = nullptr;

    Cuit agente_;              // el agente cuyo nombre se ve (el de la grilla)
    qint64 abierto_ = 0;       // número del certificado que se modifica, anula o imprime
    bool sinAgentes_ = false;  // no hay ningún agente cargado
    bool cargando_ = false;    // mientras se llenan los campos sus avisos de cambio no cuentan
};

}  // namespace rvx

#pragma once
// "Detalle de Pagos a Cuenta": la lista de los agentes con un período habilitado para pagos a cuenta,
// la elección de uno, el vencimiento escrito a mano y el listado de los pagos de ese mes. Sin
// habilitados avisa (frmIrA) y se cierra. Las reglas están en agentdecl/listados.h.
#include "agentdecl/listados.h"
#include "common/ventanas/dialogo.h"

class QGroupBox;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace rvx {

class frmP370 : public Dialogo {
    Q_OBJECT
public:
    static constexpr int kTemaAyuda = 26;
    static constexpr int kTemaAviso = 31;
    explicit frmP370(QWidget* padre = nullptr);

    // Lee la lista y deshabilita la impresión; false si no hay ningún habilitado (ya se avisó).
    bool leerLista();
    // "Se&leccionar", doble clic o Enter en la lista: el agente de la fila actual.
    void Seleccionar();
    // "Im&primir" y "&Vista Previa".
    void imprimir(bool vistaPrevia);

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void salirCampo(QWidget* campo, QWidget* destino) override;

private:
    QList<listados::AgentePagos> agentes_;
    QGroupBox* fraAgente_ = nullptr;
    QLineEdit* msknCuit_ = nullptr;
    QLineEdit* txtcRazSoc_ = nullptr;
    QLineEdit* txtnPeriPCta_ = nullptr;
    QLineEdit* mskFechaVencimiento_ = nullptr;
    QTableView* dbgContribuyentes_ = nullptr;
    QStandardItemModel* modelo_ = nullptr;
    QPushButton* cmdImprimir_ = nullptr;
    QPushButton* cmdVistaPrevia_ = nullptr;
    int elegido_ = -1;
    bool mostrada_ = false;
};

}  // namespace rvx

#pragma once
// "Comprobante Individual de Retención": los certificados del agente (sin los anulados) en una lista,
// y el elegido impreso (S.I. 2213 o 2214) con el estado que le corresponde. Las reglas están en
// agentdecl/listados.h y agents/certificados.h.
#include "agentdecl/listados.h"
#include "common/ventanas/dialogo.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QStandardItemModel;
class QTabBar;
class QTableView;

namespace rvx {

class frmP340 : public Dialogo {
    Q_OBJECT
public:
    static constexpr int kTemaAyuda = 29;
    explicit frmP340(QWidget* padre = nullptr);

    // Pasa a la pestaña (0 agentes, 1 retenciones); a la segunda, solo con una C.U.I.T. válida.
    void elegirPestana(int indice);
    // "&Imprimir" y "&Vista previa" sobre el certificado de la fila actual.
    void imprimir(bool vistaPrevia);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void salirCampo(QWidget* campo, QWidget* destino) override;

private:
    void llenarLista();
    void selectorContribuyentes();
    void ajustarBotones();

    QList<listados::Certificado> certificados_;
    bool cambiando_ = false;
    QTabBar* TabStrip_ = nullptr;
    QGroupBox* fraAgente_ = nullptr;
    QStackedWidget* paginas_ = nullptr;
    QLineEdit* msknCuit_ = nullptr;
    QPushButton* cmdSeleccionar_ = nullptr;
    QLabel* lblcRazSoc_ = nullptr;
    QTableView* dbgRetencion_ = nullptr;
    QStandardItemModel* modelo_ = nullptr;
    QPushButton* cmdAnterior_ = nullptr;
    QPushButton* cmdSiguiente_ = nullptr;
    QPushButton* cmdImprimir_ = nullptr;
    QPushButton* cmdVistaPrevia_ = nullptr;
};

}  // namespace rvx

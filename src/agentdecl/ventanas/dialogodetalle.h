#pragma once
// La ventana de los detalles del agente: agente, año y mes, vencimiento del calendario, páginas
// "Todas" o "Páginas" desde y hasta, vista previa e impresión. frmP350 (retenciones) y frmP360
// (percepciones) le dan su TipoDetalle y su tema de ayuda; las reglas están en agentdecl/listados.h.
#include "agentdecl/listados.h"
#include "agentdecl/ventanas/camposagente.h"
#include "common/ventanas/dialogo.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace rvx {

class CampoFecha;

class DialogoDetalle : public Dialogo {
    Q_OBJECT
public:
    // Los controles antes de imprimir (el último mira la declaración del mes); true si se puede.
    bool ValidarTodo();
    // Lo que la pantalla tiene para imprimir.
    listados::PedidoDetalle pedido() const;
    // "Im&primir" y "&Vista Previa".
    void imprimir(bool vistaPrevia);

protected:
    DialogoDetalle(const QString& nombre, const listados::TipoDetalle& tipo, int temaAyuda, QWidget* padre);

    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void salirCampo(QWidget* campo, QWidget* destino) override;

private:
    void armar();
    void calcularVencimiento();
    void selectorContribuyentes();
    void elegirPaginas(bool todas);

    const listados::TipoDetalle& tipo_;

    CamposAgente campos_;
    CampoFecha* fudFechaVencimiento_ = nullptr;
    QRadioButton* optTodas_ = nullptr;
    QRadioButton* optPaginas_ = nullptr;
    QLabel* lblDesde_ = nullptr;
    QLabel* lblHasta_ = nullptr;
    QLineEdit* mskDesde_ = nullptr;
    QLineEdit* mskHasta_ = nullptr;
    QPushButton* cmdImprimir_ = nullptr;
    QPushButton* cmdVistaPrevia_ = nullptr;
};

}  // namespace rvx

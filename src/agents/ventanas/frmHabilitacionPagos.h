#pragma once
// "Habilitación de Pagos a Cuenta": el agente habilita desde un período los pagos a cuenta por venta
// de automotores (nPeriPCta, nCodEstPC), o los deshabilita. Las reglas están en agents/pagosacuenta.h.
#include "common/ventanas/dialogo.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace rvx {

class frmHabilitacionPagos : public Dialogo {
    Q_OBJECT
public:
    static constexpr int kTemaAyuda = 60;

    explicit frmHabilitacionPagos(QWidget* padre = nullptr);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void salirCampo(QWidget* campo, QWidget* destino) override;

private:
    void selectorContribuyentes();
    void habilitar(bool si);
    void mostrarEstado();

    QLineEdit* msknCuit_ = nullptr;
    QPushButton* cmdSeleccionar_ = nullptr;
    QLabel* lblcRazSoc_ = nullptr;
    QLineEdit* mskAno_ = nullptr;
    QLineEdit* mskMes_ = nullptr;
    QLabel* lblEstado_ = nullptr;
};

}  // namespace rvx

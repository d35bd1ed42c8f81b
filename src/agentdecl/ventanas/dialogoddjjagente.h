#pragma once
// La ventana de las declaraciones juradas de los agentes: agente, año y mes, vencimiento del
// calendario, pagado a cuenta, datos del cheque, original o rectificativa, vista previa e impresión.
// La de retención (frmP320) y la de percepción le dan su TipoDDJJ y su función de impresión; las
// reglas están en agentdecl/ddjjagente.h.
#include <functional>

#include "agentdecl/ddjjagente.h"
#include "agentdecl/ventanas/camposagente.h"
#include "common/ventanas/dialogo.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;

namespace rvx {

class CampoFecha;

class DialogoDDJJAgente : public Dialogo {
    Q_OBJECT
public:
    using Impresion = std::function<bool(BaseDatos&, const ddjjagente::DatosDDJJ&, SalidaCopias&)>;

    // Los controles antes de imprimir; true si se puede.
    bool ValidarTodo();
    // Lo que la pantalla tiene para imprimir.
    ddjjagente::DatosDDJJ datosPantalla() const;

protected:
    DialogoDDJJAgente(const QString& nombre, const ddjjagente::TipoDDJJ& tipo, int temaAyuda, Impresion imprimir, QWidget* padre);

    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void entrarCampo(QWidget* campo) override;
    void salirCampo(QWidget* campo, QWidget* destino) override;

private:
    void armar();
    void salirCuit();
    void salirAnio();
    void salirMes();
    void calcularVencimiento();
    void selectorContribuyentes();
    void imprimir(bool vistaPrevia);

    const ddjjagente::TipoDDJJ& tipo_;
    Impresion imprimir_;

    CamposAgente campos_;
    CampoFecha* fudFechaVenc_ = nullptr;
    QLineEdit* txtPagoACuenta_ = nullptr;
    QLineEdit* mskNo_ = nullptr;
    QLineEdit* mskBanco_ = nullptr;
    CampoFecha* fudFecha_ = nullptr;
    QLineEdit* mskLocalidad_ = nullptr;
    QRadioButton* optOriginal_ = nullptr;
    QRadioButton* optRectificativa_ = nullptr;
    QPushButton* cmdImprimir_ = nullptr;
    QPushButton* cmdVistaPrevia_ = nullptr;
    QPushButton* cmdSalir_ = nullptr;
    QStatusBar* sbrMsg_ = nullptr;
};

}  // namespace rvx

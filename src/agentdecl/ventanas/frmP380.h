#pragma once
// "Impresion Formulario si2301": vuelve a imprimir el volante de pago guardado de un contribuyente
// sin abrir la ventana del volante: la carga oculta con el C.U.I.T. y le pide que imprima.
#include <memory>

#include "agentdecl/ventanas/dialogoreimpresion.h"

namespace rvx {

class frmp460;

class frmP380 : public DialogoReimpresion {
    Q_OBJECT
public:
    static constexpr int kTemaAyuda = 41;

    explicit frmP380(QWidget* padre = nullptr);
    ~frmP380() override;

    // La ventana del volante que imprime (nunca se muestra).
    frmp460* ventanaVolante() const { return oculto_.get(); }

protected:
    void cuitCambiado() override;
    void salirCuit() override;
    void despuesDelSelector() override;
    void salirPeriodo(QLineEdit* campo) override;
    void imprimir(bool vistaPrevia) override;

private:
    void cargarVolante();
    // Pone el C.U.I.T. en la ventana oculta y, si el contribuyente tiene volante, lo carga con el año
    // y el mes del diálogo. true si lo cargó.
    bool cargarOculto();

    std::unique_ptr<frmp460> oculto_;
};

}  // namespace rvx

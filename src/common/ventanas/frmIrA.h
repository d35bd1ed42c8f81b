#pragma once
// Aviso que manda al usuario a otra tarea: explica qué falta y ofrece "Ir a...", que deja el nombre
// de quien lo llamó en el canal de traspaso; la ventana principal lo lee al activarse y abre la tarea.
#include "common/ventanas/dialogo.h"

class QLabel;
class QPushButton;

namespace rvx {

class frmIrA : public Dialogo {
    Q_OBJECT
public:
    // El aviso de los pagos a cuenta sin habilitar (detalle de pagos a cuenta y su diskette).
    static const QString kMensajePagosACuenta;

    explicit frmIrA(QWidget* padre = nullptr);

    void setMensaje(const QString& mensaje);
    QString mensaje() const;
    void setTemaAyuda(int tema);  // el que abre "Ayuda" o F1
    int temaAyuda() const { return tema_; }
    void setEtiqueta(const QString& etiqueta);  // el nombre de quien llama ("frmP370")
    QString etiqueta() const { return etiqueta_; }

    // Prepara el aviso y lo muestra modal; true si el usuario eligió "Ir a...".
    static bool irA(QWidget* padre, const QString& mensaje, int tema, const QString& etiqueta);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void irAlDestino();
    void acomodar();

    QLabel* imgExc_;
    QLabel* lblMsg_;
    QPushButton* cmdAyuda_;
    QPushButton* cmdIrA_;
    QPushButton* cmdCancelar_;
    int tema_ = 0;
    QString etiqueta_;
};

}  // namespace rvx

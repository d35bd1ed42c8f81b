#pragma once
// Cartel de presentación del arranque; también hace de ventana "Acerca de".
#include <QDialog>

class QLabel;
class QPushButton;

namespace rvx {

class frmSplash : public QDialog {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* padre = nullptr);
    // Texto de lblAccion ("Cargando...", "Actualizando...", "Compactando..."), pintado en el momento.
    void setAccion(const QString& texto);
    bool cargado() const { return cargado_; }

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void cerrar();
    QLabel* lblNombre_;
    QLabel* lblVersion_;
    QLabel* lblFecha_;
    QLabel* lblURL_;
    QLabel* lblAccion_;
    QPushButton* cmdAceptar_;
    bool cargado_ = false;
};

}  // namespace rvx

#pragma once
// "Parámetros": la fila de preferencias, con el recargo mensual, el gasto administrativo y los
// módulos que habilitan los menús de la ventana principal.
#include <QDialog>
#include <memory>

class QCheckBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace rvx {

class MDIfrmPpal;
class RowSet;

class frmp130 : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTemaAyuda = 18;

    // "principal" recibe los módulos en cuanto se guardan; sin ventana principal (nullptr) solo se guarda.
    explicit frmp130(MDIfrmPpal* principal, QWidget* padre = nullptr);
    ~frmp130() override;

    // false cuando no hay fila de preferencias (ya se avisó): el diálogo no se muestra.
    bool cargado() const { return cargado_; }

    // Importe escrito con el símbolo decimal del usuario → valor redondeado a dos decimales.
    // false si el texto no es un número.
    static bool leerImporte(const QString& texto, double& valor);
    // Valor guardado → texto para editar, con el símbolo decimal del usuario y sin separador de miles.
    static QString textoImporte(double valor);

public slots:
    int exec() override;
    void setVisible(bool visible) override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void armar();
    bool cargar();
    void SeteoValores();
    void mostrarPestana(int indice);
    void actualizar();

    MDIfrmPpal* principal_;
    std::shared_ptr<RowSet> rs_;
    bool cargado_ = false;

    QTabWidget* tabStrip_;
    QFrame* fraPreferencias_[2];
    QLineEdit* txtRec_;
    QLineEdit* txtGtoAdm_;
    QCheckBox* chkIB_;
    QCheckBox* chkAGEN_;
    QCheckBox* chkPCTA_;
    QCheckBox* chkSellos_;
    QPushButton* cmdAct_;
    QPushButton* cmdCancelar_;
    QPushButton* cmdAyuda_;
    QPushButton* cmdSalir_;
};

}  // namespace rvx

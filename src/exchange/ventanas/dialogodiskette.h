#pragma once
// Generación de los disquetes de retenciones (frmP510) y de percepciones (frmP520): el agente, el
// período, la carpeta de destino (medios extraíbles primero) y "&Generar" con su progreso. Las dos
// ventanas son esta con otro tipo; las reglas y los registros están en exchange/diskette.h.
#include "common/ventanas/dialogo.h"
#include "exchange/diskette.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;

namespace rvx {

class SelectorCarpeta;

// La parte que comparten las tres ventanas de disquetes: escribe los registros con su barra de
// progreso, pregunta mientras falte lugar, y avisa cómo terminó. true si el archivo quedó escrito.
bool EscribirConAvisos(QWidget* ventana, const QList<QByteArray>& registros, const QString& carpeta, const QString& nombre,
                       QWidget* marcoProgreso, QProgressBar* progreso);

class DialogoDiskette : public Dialogo {
    Q_OBJECT
public:
    // "&Generar": true si el archivo quedó escrito.
    bool Generar();
    SelectorCarpeta* selector() const { return selector_; }

protected:
    DialogoDiskette(const QString& nombre, const QString& titulo, intercambio::TipoDiskette tipo, int temaAyuda, int temaBoton,
                    QWidget* padre);
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void entrarCampo(QWidget* campo) override;
    void salirCampo(QWidget* campo, QWidget* destino) override;

private:
    void salirCuit();
    void selectorContribuyentes();
    bool avisarCampo(const QString& texto, QWidget* campo, const QString& titulo);

    intercambio::TipoDiskette tipo_;
    QLineEdit* msknCuit_;
    QLabel* lblcRazSoc_;
    QLineEdit* mskAno_;
    QLineEdit* mskMes_;
    SelectorCarpeta* selector_;
    QGroupBox* fraCopiando_;
    QLabel* lblCopiando_;
    QProgressBar* prgCopiando_;
    bool mostrada_ = false;
    bool avisando_ = false;
};

class frmP510 : public DialogoDiskette {
    Q_OBJECT
public:
    explicit frmP510(QWidget* padre = nullptr);
};

class frmP520 : public DialogoDiskette {
    Q_OBJECT
public:
    explicit frmP520(QWidget* padre = nullptr);
};

}  // namespace rvx
